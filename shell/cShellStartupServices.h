// The game's start-up services as far as the shell makes them: progress
// steps to the application's display, the catalogue's step and animation
// tables, the prices the houses charge by and the people's character data;
// the renderer (palette, sprites, viewer, floor and wallpaper catalogues,
// terrain) comes from the house view's services, the lot's parts from the
// world layer and the sound player from the installed sound start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "houseview/SpriteCache.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "shell/ShellWorldPrices.h"
#include "simulation/people/AnimNameTables.h"
#include "simulation/people/CharacterData.h"


namespace tova {

class HouseViewPeople;

class cShellStartupServices : public cNeighborhoodStartupServices {
public:
    using Progress = std::function<void(uint32_t code, const char* text)>;
    // `dataRoot` holds the renderer's files and the character data (empty:
    // the working folder).
    cShellStartupServices(Progress progress, std::string dataRoot = {});
    ~cShellStartupServices() override;

    void ReportProgress(uint32_t code, const char* text) override;
    // The start-up's developer lines go to the game's debug output.
    void DebugOutput(const std::string& text) override;
    // Kept off standard error: the player has no use for it on every start.
    void ReportCharacterLoadTime(uint32_t) override {}
    CatalogueServices* GetCatalogueServices() override { return &mCatalogue; }
    // The people's character data is loaded on the data root's character
    // and animation folders; the people device is made with it, so the
    // bodies draw through it.
    void LoadCharacterData(const std::string& folder) override;
    void Release(ContextPart part, GlobalContext& context) override;
    // The console's total reload of the character data, with the lot's
    // steps from `lot` and the people device restored between the emptied
    // caches and the rebuilt bodies. False before the character data.
    bool ReloadCharacters(iCharacterReloadHost& lot);

    // The prices the lots' worlds charge (walls by the build catalogue).
    shell::ShellWorldPrices& Prices() { return mPrices; }

    // The house view's size, which the people device takes.
    void SetViewSize(int32_t width, int32_t height);
    // The people device (the game context's 3D and anim device); null
    // before the character data.
    HouseViewPeople* PeopleDevice() const { return mpPeople.get(); }

private:
    class Catalogue : public AnimTableCatalogueServices {
    public:
        explicit Catalogue(cShellStartupServices& owner) : mOwner(owner) {}
        void ReportProgress(uint32_t code, const char* text) override { mOwner.ReportProgress(code, text); }
        // The start-up check reads sprites and palettes as the house view does.
        bool RecordReadsWhole(iResFile& file, ResType type, ResId id) override {
            return SpriteCache::RecordReadsWhole(file, type, id) &&
                   AnimTableCatalogueServices::RecordReadsWhole(file, type, id);
        }

    private:
        cShellStartupServices& mOwner;
    };

    // The character data's host: the library made for the people device,
    // the reload's steps on the lot lent by the caller and the device's
    // restore.
    class CharacterHost : public iCharacterDataHost {
    public:
        explicit CharacterHost(cShellStartupServices& owner) : mOwner(owner) {}
        void SetLot(iCharacterReloadHost* lot) { mpLot = lot; }
        std::unique_ptr<iLoadableCharacterLibrary> MakeLibrary(iDevice3D* context) override;
        // The people's files lie in the data root's own folders.
        std::vector<std::string> ObjectFolders() const override { return {}; }
        CTGFileManager& Files() override;
        void ClearHouseView() override;
        std::vector<cXPerson*> PersonsOnLot() const override;
        void ReleaseBody(cXPerson& person) override;
        void BuildBody(cXPerson& person) override;
        void RestoreDevice() override;

    private:
        cShellStartupServices& mOwner;
        iCharacterReloadHost* mpLot = nullptr;
    };

    void ReleaseCharacters();

    Progress mProgress;
    std::string mDataRoot;
    Catalogue mCatalogue{*this};
    shell::ShellWorldPrices mPrices{Catalogs()};
    int32_t mViewWidth = 800, mViewHeight = 600;
    // The library and its bodies are released before the device.
    std::unique_ptr<HouseViewPeople> mpPeople;
    CharacterHost mCharacterHost{*this};
    // The library the character data holds was made here.
    bool mbCharacters = false;
};

}  // namespace tova

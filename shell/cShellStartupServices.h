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

#include "neighborhood/NeighborhoodStartupServices.h"
#include "shell/ShellWorldPrices.h"
#include "simulation/people/AnimNameTables.h"


namespace tova {

class CharacterLibrary;
class iCharacterReloadHost;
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
    // The character library of the data root's character and animation
    // folders becomes the people's.
    // The people device is made with it, so the bodies draw through it.
    void LoadCharacterData(const std::string& folder) override;
    void Release(ContextPart part, GlobalContext& context) override;
    // The console's total reload: every body on the lot released, the
    // library read again from the data root and the bodies built anew.
    // False before the character data.
    bool ReloadCharacters(iCharacterReloadHost& host);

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

    private:
        cShellStartupServices& mOwner;
    };

    Progress mProgress;
    std::string mDataRoot;
    Catalogue mCatalogue{*this};
    shell::ShellWorldPrices mPrices{Catalogs()};
    int32_t mViewWidth = 800, mViewHeight = 600;
    // Declared first: the library and its bodies go before the device.
    std::unique_ptr<HouseViewPeople> mpPeople;
    std::unique_ptr<CharacterLibrary> mpCharacters;
};

}  // namespace tova

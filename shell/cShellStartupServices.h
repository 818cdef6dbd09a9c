// The game's start-up services as far as the shell makes them: progress
// steps to the application's display, the catalogue's step and animation
// tables, the floor and wallpaper catalogues the houses price and record
// their patterns by, and the lot's ground; the lot's parts come from the
// world layer and the sound player from the installed sound start-up.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "houseview/PatternCatalogs.h"
#include "neighborhood/NeighborhoodStartupServices.h"
#include "shell/ShellWorldPrices.h"
#include "simulation/people/AnimNameTables.h"


namespace tova {

class CharacterLibrary;
class HouseViewPeople;

class cShellStartupServices : public cNeighborhoodStartupServices {
public:
    using Progress = std::function<void(uint32_t code, const char* text)>;
    // `dataRoot` holds the floor and wallpaper catalogues.
    cShellStartupServices(Progress progress, std::string dataRoot = {});
    ~cShellStartupServices() override;

    void ReportProgress(uint32_t code, const char* text) override;
    CatalogueServices* GetCatalogueServices() override { return &mCatalogue; }
    // The game's palette file, system colours kept (one reference, the
    // context's).
    PalWrap* LoadPalette(const std::string& path, int32_t pixelLayout) override;
    // Each flag sits in its colour's 4-byte entry.
    PaletteFlagBytes PaletteFlags(PalWrap* palette) override;
    void LoadFloorsAndWalls() override;
    cTerrain* CreateTerrain() override;
    // The character library of the data root's character and animation
    // folders becomes the people's.
    // The people device is made with it, so the bodies draw through it.
    void LoadCharacterData(const std::string& folder) override;
    void Release(ContextPart part, GlobalContext& context) override;

    PatternCatalogs& Catalogs() { return mCatalogs; }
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
    PatternCatalogs mCatalogs;
    shell::ShellWorldPrices mPrices{mCatalogs};
    int32_t mViewWidth = 800, mViewHeight = 600;
    // Declared first: the library and its bodies go before the device.
    std::unique_ptr<HouseViewPeople> mpPeople;
    std::unique_ptr<CharacterLibrary> mpCharacters;
};

}  // namespace tova

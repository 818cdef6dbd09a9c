#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/TextureCache.h"
#include "houseview/HouseViewPeople.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PalWrap.h"
#include "houseview/PatternCatalogs.h"
#include "resfile/ResUtil.h"
#include "houseview/Terrain.h"
#include "shell/cShellStartupServices.h"
#include "support/TempFolder.h"
#include "world/LotHouseParts.h"

namespace {

std::string ShellStartupDataRoot() { return std::string(TOVA_BIN_DIR) + "/../data/"; }

// The starter data's floors and wallpapers load at the floors step, the
// houses made afterwards price and record patterns through them, and the
// terrain is made over the house's world and freed with the context.
TEST(cShellStartupServices, HousesUseTheLoadedCatalogsAndTheTerrainLivesWithTheContext) {
    tova::cShellStartupServices services([](uint32_t, const char*) {}, ShellStartupDataRoot());
    services.LoadFloorsAndWalls();
    EXPECT_GT(services.Catalogs().Floors().CountPatterns(), 0);
    EXPECT_GT(services.Catalogs().Wallpapers().CountPatterns(), 0);

    tova::ObjectFolder catalogue;
    tova::HousePartsFactory factory = services.MakeHousePartsFactory(catalogue);
    std::unique_ptr<tova::HouseParts> parts = factory(64);
    ASSERT_TRUE(parts);
    ASSERT_EQ(services.GetParts(), parts.get());
    const WorldServices& world = services.GetParts()->GetWorld().Services();
    // Prices go through the game's table, which passes patterns' prices on.
    EXPECT_EQ(world.prices, &services.Prices());
    const int32_t floor = services.Catalogs().Floors().GetNthPattern(0);
    EXPECT_EQ(world.prices->FloorPrice(floor), services.Catalogs().FloorPrice(floor));
    EXPECT_EQ(world.patterns, &services.Catalogs());

    // The context frees the terrain through the services (the leak check of
    // the sanitizer build sees it otherwise).
    tova::GlobalContext context;
    context.startup = &services;
    context.terrain = services.CreateTerrain();
    ASSERT_NE(context.terrain, nullptr);
    EXPECT_NE(context.terrain->GetRenderer(), nullptr);
}

// The character data step makes the people's library of the data root,
// the one the console's reload reads again; the context's release takes it
// back.
TEST(cShellStartupServices, TheCharacterLibraryIsThePeoplesUntilReleased) {
    tova::cShellStartupServices services(nullptr, ShellStartupDataRoot());
    {
        tova::GlobalContext context;
        context.startup = &services;
        services.LoadCharacterData(ShellStartupDataRoot() + "GameData/");
        auto* library = dynamic_cast<tova::CharacterLibrary*>(tova::GetCharacterLibrary());
        ASSERT_NE(library, nullptr);
        EXPECT_NE(library->GetSkeleton("adult"), nullptr);
        EXPECT_TRUE(tova::IsCharacterDataLoaded());
        EXPECT_EQ(tova::GetCharacterDataManager(), library);
    }
    EXPECT_EQ(tova::GetCharacterLibrary(), nullptr);
    EXPECT_FALSE(tova::IsCharacterDataLoaded());
    tova::iCharacterReloadHost noPeople;
    EXPECT_FALSE(services.ReloadCharacters(noPeople));
}

// A skin painted anew on disk is worn after the people are reloaded: the
// reload reads the device's textures again, not only the model files.
TEST(cShellStartupServices, ReloadedPeopleWearTheSkinAsItIsNowOnDisk) {
    namespace fs = std::filesystem;
    tova_test::TempFolder root;
    for (const fs::directory_entry& entry : fs::directory_iterator(ShellStartupDataRoot())) {
        const fs::path to = fs::path(root.path()) / entry.path().filename();
        if (entry.path().filename() == "Textures") fs::copy(entry.path(), to, fs::copy_options::recursive);
        else fs::create_directory_symlink(entry.path(), to);
    }
    tova::cShellStartupServices services(nullptr, root.path() + "/");
    services.LoadCharacterData(root.path() + "/GameData/");
    ASSERT_NE(services.PeopleDevice(), nullptr);
    Device3D* device = services.PeopleDevice()->GetDevice3D();
    ASSERT_NE(device, nullptr);
    Texture* skin = nullptr;
    ASSERT_EQ(device->GetTexture("b001fa_lgt", &skin), kDDDOk);
    auto colour = [&] {
        const platform::Surface* surface = skin->Surface();
        EXPECT_NE(surface, nullptr);
        if (surface == nullptr || !platform::IsColorLayout(surface->Layout())) return std::vector<int>{};
        uint8_t r = 0, g = 0, b = 0;
        platform::UnpackRgb(surface->Layout(), surface->Pixel16(10, 10), r, g, b);
        return std::vector<int>{r, g, b};
    };
    const std::vector<int> blue = {0, 0, 255};
    ASSERT_NE(colour(), blue);

    // The same 64 x 64 picture, every pixel pure blue (stored blue first).
    std::string bmp = root.Read("Textures/b001fa_lgt.bmp");
    ASSERT_GT(bmp.size(), 54u);
    for (size_t i = 54; i + 2 < bmp.size(); i += 3) bmp.replace(i, 3, std::string("\xff\x00\x00", 3));
    root.Write("Textures/b001fa_lgt.bmp", bmp);

    tova::iCharacterReloadHost noPeople;
    ASSERT_TRUE(services.ReloadCharacters(noPeople));
    EXPECT_EQ(colour(), blue);
    skin->Release();
}

// The palette file's colours come back as the context's palette, which the
// context's release gives back; a missing file gives none.
TEST(cShellStartupServices, ThePaletteIsTheContextsUntilReleased) {
    tova::cShellStartupServices services(nullptr, ShellStartupDataRoot());
    tova::GlobalContext context;
    context.startup = &services;
    EXPECT_EQ(services.LoadPalette(ShellStartupDataRoot() + "GameData/missing.pal", 0), nullptr);
    context.palette = services.LoadPalette(ShellStartupDataRoot() + "GameData/GlobalCLUT.pal", 0);
    ASSERT_NE(context.palette, nullptr);
    EXPECT_EQ(context.palette->RefCount(), 1);
    EXPECT_EQ(context.palette->GetCount(), 256);
}

// The flags the load marks are the palette's own, inside its colour
// entries: marking them leaves every colour as it was.
TEST(cShellStartupServices, PaletteFlagsAreTheFlagBytesOfTheColourEntries) {
    tova::cShellStartupServices services(nullptr, ShellStartupDataRoot());
    EXPECT_EQ(services.PaletteFlags(nullptr).first, nullptr);
    tova::PalWrap* palette = services.LoadPalette(ShellStartupDataRoot() + "GameData/GlobalCLUT.pal", 0);
    ASSERT_NE(palette, nullptr);
    std::vector<uint8_t> before(palette->GetColourBytes(), palette->GetColourBytes() + 256 * 4);
    const tova::PaletteFlagBytes flags = services.PaletteFlags(palette);
    ASSERT_NE(flags.first, nullptr);
    for (int i = 0; i < 256; ++i) flags.first[i * flags.stride] |= 0x40;
    const uint8_t* after = palette->GetColourBytes();
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(after[i * 4 + c], before[i * 4 + c]);
        EXPECT_EQ(after[i * 4 + 3], before[i * 4 + 3] | 0x40);
    }
    tova::PalWrap::Release(palette);
}

TEST(cShellStartupServices, NoTerrainWithoutAHouse) {
    tova::cShellStartupServices services(nullptr);
    EXPECT_EQ(services.CreateTerrain(), nullptr);
}

}  // namespace

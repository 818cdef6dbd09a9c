#include "shell/cShellStartupServices.h"

#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "gamedata/GlobalContext.h"
#include "resfile/ResUtil.h"  // before the terrain, whose renderer header uses its rectangles
#include "houseview/Terrain.h"
#include "houseview/PalWrap.h"
#include "world/LotHouseParts.h"

namespace tova {

cShellStartupServices::cShellStartupServices(Progress progress, std::string dataRoot)
    : mProgress(std::move(progress)), mDataRoot(std::move(dataRoot)) {
    SetWorldPatterns(&mPrices, &mCatalogs);
}

cShellStartupServices::~cShellStartupServices() {
    if (mpCharacters && GetCharacterLibrary() == mpCharacters.get()) SetCharacterLibrary(nullptr);
}

void cShellStartupServices::ReportProgress(uint32_t code, const char* text) {
    if (mProgress) mProgress(code, text);
}

PalWrap* cShellStartupServices::LoadPalette(const std::string& path, int32_t) { return LoadDefaultPalette(path); }

PaletteFlagBytes cShellStartupServices::PaletteFlags(PalWrap* palette) {
    if (!palette) return {};
    return {palette->GetColourBytes() + 3, 4};
}

void cShellStartupServices::LoadFloorsAndWalls() {
    if (!mCatalogs.Load(mDataRoot)) DebugOutput("The floor or wallpaper catalogue of " + mDataRoot + " did not load.\n");
}

// The ground of the house's world, with the time of day from its simulator.
cTerrain* cShellStartupServices::CreateTerrain() {
    cLotHouseParts* parts = GetParts();
    return parts ? new cTerrain(&parts->GetWorld(), &parts->GetSimulator()) : nullptr;
}

void cShellStartupServices::LoadCharacterData(const std::string&) {
    if (mpCharacters) return;
    mpCharacters = std::make_unique<CharacterLibrary>();
    mpCharacters->LoadDataRoot(mDataRoot);
    if (!mpPeople) mpPeople = std::make_unique<HouseViewPeople>(mDataRoot, mViewWidth, mViewHeight);
    mpPeople->Serve(*mpCharacters);
    SetCharacterLibrary(mpCharacters.get());
}

void cShellStartupServices::SetViewSize(int32_t width, int32_t height) {
    mViewWidth = width;
    mViewHeight = height;
}

void cShellStartupServices::Release(ContextPart part, GlobalContext& context) {
    if (part == ContextPart::kCharacterData) {
        if (mpCharacters && GetCharacterLibrary() == mpCharacters.get()) SetCharacterLibrary(nullptr);
        mpCharacters.reset();
        return;
    }
    if (part == ContextPart::kPalette) {
        PalWrap::Release(context.palette);
        context.palette = nullptr;
        return;
    }
    if (part == ContextPart::kTerrain) {
        delete context.terrain;
        context.terrain = nullptr;
        return;
    }
    cNeighborhoodStartupServices::Release(part, context);
}

}  // namespace tova

/*
 * Connects start-up's requests to the shell's own objects and looks after the character data and
 * the people device. LoadCharacterData installs the character host, loads the data and hands the
 * library to the device; ReleaseCharacters undoes the first two steps but keeps the device. During
 * a reload the host passes the steps on to a lot lent for that call.
 */
#include "shell/cShellStartupServices.h"
#include "shell/DebugChannel.h"

#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "framework/CTGFileManager.h"
#include "houseview/HouseViewPeople.h"
#include "gamedata/GlobalContext.h"

namespace tova {

cShellStartupServices::cShellStartupServices(Progress progress, std::string dataRoot)
    : cNeighborhoodStartupServices(dataRoot), mProgress(std::move(progress)), mDataRoot(std::move(dataRoot)) {
    SetWorldPatterns(&mPrices, &Catalogs());
}

cShellStartupServices::~cShellStartupServices() { ReleaseCharacters(); }

void cShellStartupServices::ReportProgress(uint32_t code, const char* text) {
    if (mProgress) mProgress(code, text);
}

void cShellStartupServices::DebugOutput(const std::string& text) { shell::WriteDebugOutput(text); }

void cShellStartupServices::LoadCharacterData(const std::string&) {
    // Data loaded by someone else leaves mbCharacters false, so this object will not release what
    // it did not load.
    if (mbCharacters || IsCharacterDataLoaded()) return;
    SetCharacterDataHost(&mCharacterHost);
    tova::LoadCharacterData(nullptr, mDataRoot);
    // The cast relies on the host's MakeLibrary making a CharacterLibrary; the two must change
    // together.
    auto* library = static_cast<CharacterLibrary*>(GetCharacterDataManager());
    if (library == nullptr) return;
    mbCharacters = true;
    // The device takes the view size known at this moment and is reused by later loads. A
    // SetViewSize after that changes only the stored numbers.
    if (!mpPeople) mpPeople = std::make_unique<HouseViewPeople>(mDataRoot, mViewWidth, mViewHeight);
    mpPeople->Serve(*library);
}

void cShellStartupServices::ReleaseCharacters() {
    if (!mbCharacters) return;
    ReleaseCharacterData();
    SetCharacterDataHost(nullptr);
    mbCharacters = false;
}

bool cShellStartupServices::ReloadCharacters(iCharacterReloadHost& lot) {
    if (!mbCharacters) return false;
    // Outside the reload the lot is null, which turns the host's forwarding steps into no-ops and
    // its list of people into an empty one.
    mCharacterHost.SetLot(&lot);
    ReloadCharacterData();
    mCharacterHost.SetLot(nullptr);
    return true;
}

std::unique_ptr<iLoadableCharacterLibrary> cShellStartupServices::CharacterHost::MakeLibrary(iDevice3D*) {
    return std::make_unique<CharacterLibrary>();
}

CTGFileManager& cShellStartupServices::CharacterHost::Files() { return CTGFileManager::Global(); }

void cShellStartupServices::CharacterHost::ClearHouseView() {
    if (mpLot) mpLot->ClearHouseView();
}

std::vector<cXPerson*> cShellStartupServices::CharacterHost::PersonsOnLot() const {
    return mpLot ? mpLot->PersonsOnLot() : std::vector<cXPerson*>{};
}

void cShellStartupServices::CharacterHost::ReleaseBody(cXPerson& person) {
    if (mpLot) mpLot->ReleaseBody(person);
}

void cShellStartupServices::CharacterHost::BuildBody(cXPerson& person) {
    if (mpLot) mpLot->BuildBody(person);
}

// Textures changed on disk show once the people are built again. The
// restore tells nothing: a texture that cannot be read again is told by the
// people it leaves undrawn.
void cShellStartupServices::CharacterHost::RestoreDevice() {
    if (mpLot) mpLot->RestoreDevice();
    if (Device3D* device = mOwner.mpPeople ? mOwner.mpPeople->GetDevice3D() : nullptr) RestoreCharacterDevice(*device);
}

void cShellStartupServices::SetViewSize(int32_t width, int32_t height) {
    mViewWidth = width;
    mViewHeight = height;
}

void cShellStartupServices::Release(ContextPart part, GlobalContext& context) {
    if (part == ContextPart::kCharacterData) {
        ReleaseCharacters();
        return;
    }
    cNeighborhoodStartupServices::Release(part, context);
}

}  // namespace tova

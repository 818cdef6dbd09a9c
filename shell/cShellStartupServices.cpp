#include "shell/cShellStartupServices.h"
#include "shell/DebugChannel.h"

#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "houseview/HouseViewPeople.h"
#include "gamedata/GlobalContext.h"

namespace tova {

cShellStartupServices::cShellStartupServices(Progress progress, std::string dataRoot)
    : cNeighborhoodStartupServices(dataRoot), mProgress(std::move(progress)), mDataRoot(std::move(dataRoot)) {
    SetWorldPatterns(&mPrices, &Catalogs());
}

cShellStartupServices::~cShellStartupServices() {
    if (mpCharacters && GetCharacterLibrary() == mpCharacters.get()) SetCharacterLibrary(nullptr);
}

void cShellStartupServices::ReportProgress(uint32_t code, const char* text) {
    if (mProgress) mProgress(code, text);
}

void cShellStartupServices::DebugOutput(const std::string& text) { shell::WriteDebugOutput(text); }

void cShellStartupServices::LoadCharacterData(const std::string&) {
    if (mpCharacters) return;
    mpCharacters = std::make_unique<CharacterLibrary>();
    mpCharacters->LoadDataRoot(mDataRoot);
    if (!mpPeople) mpPeople = std::make_unique<HouseViewPeople>(mDataRoot, mViewWidth, mViewHeight);
    mpPeople->Serve(*mpCharacters);
    SetCharacterLibrary(mpCharacters.get());
}

namespace {

// The caller's reload steps, with the people's device restored between the
// emptied caches and the rebuilt bodies: textures changed on disk show.
class DeviceReloadHost : public iCharacterReloadHost {
public:
    DeviceReloadHost(iCharacterReloadHost& host, Device3D* device) : mHost(host), mpDevice(device) {}
    void ClearHouseView() override { mHost.ClearHouseView(); }
    std::vector<cXPerson*> PersonsOnLot() const override { return mHost.PersonsOnLot(); }
    void ReleaseBody(cXPerson& person) override { mHost.ReleaseBody(person); }
    void BuildBody(cXPerson& person) override { mHost.BuildBody(person); }
    void RestoreDevice() override {
        mHost.RestoreDevice();
        // The restore tells nothing: a texture that cannot be read again
        // is told by the people it leaves undrawn.
        if (mpDevice) RestoreCharacterDevice(*mpDevice);
    }

private:
    iCharacterReloadHost& mHost;
    Device3D* mpDevice;
};

}  // namespace

bool cShellStartupServices::ReloadCharacters(iCharacterReloadHost& host) {
    if (!mpCharacters) return false;
    cRZSearchPath characters, animations;
    CharacterLibrary::DataRootFolders(mDataRoot, characters, animations);
    DeviceReloadHost withDevice(host, mpPeople ? mpPeople->GetDevice3D() : nullptr);
    ReloadCharacterLibrary(*mpCharacters, withDevice, characters, animations);
    return true;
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
    cNeighborhoodStartupServices::Release(part, context);
}

}  // namespace tova

/*
 * Answers the control panel's questions about the running game and carries out its requests.
 * People are named by their index in the person table, and one lookup turns an index into a body
 * on the lot through the neighbour id. The lot's module and world are fetched through callbacks at
 * each use and not stored, so a missing lot gives a neutral answer. The catalogue is built once,
 * on first request, from sources this object keeps alive, and a purchase finds its definition by
 * GUID before handing it to the move tool.
 */
#include "shell/cTovaCPGame.h"

#include "shell/iLotView.h"

#include "simulation/ObjectModule.h"
#include "simulation/cSimulator.h"

#include "neighborhood/PersonTable.h"

#include "gamedata/LotInterfaces.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/PatternCatalog.h"
#include "resfile/ResLanguage.h"
#include "resfile/SeqResFile.h"
#include "shell/Catalog.h"
#include "shell/ConsoleSwitches.h"
#include "shell/LivePanelSources.h"
#include "shell/ProductPictures.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/tools/cMoveTool.h"

namespace shell {

namespace {
// The interface pictures the objects' catalogue pictures are drawn on.
constexpr int32_t kCPGameFrameFirst = 9000;
}  // namespace

cTovaCPGame::cTovaCPGame(tova::ObjectFolder* objects, std::string dataRoot, bool rebuild)
    : mpObjects(objects), mDataRoot(std::move(dataRoot)), mRebuild(rebuild) {}

// Defined here because the header only forward-declares the types its unique pointers own. Members
// go in reverse order, so the catalogue is freed before the build file and the pattern catalogues
// it was built from.
cTovaCPGame::~cTovaCPGame() = default;

void cTovaCPGame::SetPeople(PersonTable* table, std::function<tova::ObjectModule*()> module) {
    mpPeople = table;
    mModule = std::move(module);
}

bool cTovaCPGame::HasSecondFloor() const {
    tova::iLotWorld* world = mLotWorld ? mLotWorld() : nullptr;
    return world != nullptr && world->HasUpperLevel();
}

// True on any loaded lot, even while HasSecondFloor is still false, so a first upper storey can be
// started.
bool cTovaCPGame::UpperLevelAllowed() const { return mLotWorld && mLotWorld() != nullptr; }

bool cTovaCPGame::AutoLevel() const { return GetConsoleSwitches().autoLevel; }

void cTovaCPGame::SetSimulatorMode(int32_t value) {
    // The value is narrowed to 16 bits, so a mode must fit that range.
    if (mpSimulator != nullptr) mpSimulator->SetGlobal(tova::kSimMode, static_cast<int16_t>(value));
}

// The person on the lot of a person-table index, or null.
static tova::cXObject* CPGameLotPerson(PersonTable* table, tova::ObjectModule* module, int32_t index) {
    // Null tables and modules end here, so callers may pass them unchecked. A neighbour id of 0
    // counts as nobody and is not searched for.
    const PersonEntry* entry = table != nullptr ? table->EntryAt(index) : nullptr;
    if (entry == nullptr || module == nullptr || entry->neighborId == 0) return nullptr;
    return module->FindPersonByNeighbour(entry->neighborId);
}

// The module's selection wins over the remembered index. It is turned back into an index by
// looking up the body of each table entry until one is the same object.
int32_t cTovaCPGame::GetLotSelectedPerson() const {
    tova::ObjectModule* module = mModule ? mModule() : nullptr;
    tova::cXObject* selected = module != nullptr ? module->GetSelectedPerson() : nullptr;
    if (selected != nullptr && mpPeople != nullptr)
        for (int32_t i = 0; i < mpPeople->Count(); ++i)
            if (CPGameLotPerson(mpPeople, module, i) == selected) return i;
    // A family member without a body on the lot stays the panel's choice.
    return mnSelected;
}

void cTovaCPGame::SetLotSelectedPerson(int32_t index) {
    // The index is remembered before the module is looked at, so a choice made with no lot loaded
    // is kept and GetLotSelectedPerson can still answer it. An index without a table entry becomes
    // -1.
    mnSelected = mpPeople != nullptr && mpPeople->EntryAt(index) != nullptr ? index : -1;
    tova::ObjectModule* module = mModule ? mModule() : nullptr;
    if (module == nullptr) return;
    if (tova::cXObject* person = CPGameLotPerson(mpPeople, module, index)) module->SetSelectedPerson(person);
}

void cTovaCPGame::ScrollToPerson(int32_t index) {
    tova::cXObject* person = CPGameLotPerson(mpPeople, mModule ? mModule() : nullptr, index);
    iLotView* view = GetLotView();
    if (person == nullptr || view == nullptr || person->GetPosition().x < 0) return;
    // The portrait clicked again asks the view to follow the person again.
    tova::PersonAnimator::HoldFollow(false);
    view->ScrollTo(person->GetPosition(), person->GetTile().level, 0.0f, true);
}

void cTovaCPGame::SetCurrentAnimPerson(int32_t index) {
    tova::cXObject* person = index >= 0 ? CPGameLotPerson(mpPeople, mModule ? mModule() : nullptr, index) : nullptr;
    // The IsPerson check is what makes the static cast valid. A negative index, a missing body or
    // an object of another kind clears the current person.
    tova::SetCurrentAnimPerson(person != nullptr && person->IsPerson() ? static_cast<tova::cXPerson*>(person) : nullptr);
}

int32_t cTovaCPGame::SelectablePersonIndex(int32_t objectId) const {
    tova::ObjectModule* module = mModule ? mModule() : nullptr;
    if (module == nullptr || mpPeople == nullptr) return -1;
    for (int32_t i = 0; i < mpPeople->Count(); ++i)
        if (const tova::cXObject* person = CPGameLotPerson(mpPeople, module, i);
            person != nullptr && person->GetId() == objectId)
            return module->IsControllable(*person) ? i : -1;
    return -1;
}

int32_t cTovaCPGame::FriendCount() const {
    tova::Neighborhood* hood = LiveNeighborhood();
    tova::Family* family = LiveFamily();
    return hood != nullptr && family != nullptr ? hood->CountFamilyFriends(*family) : 0;
}

int32_t cTovaCPGame::LanguageId() const { return GetCurrentLanguageId(); }

bool cTovaCPGame::HasLiveObject(int32_t index) const {
    return CPGameLotPerson(mpPeople, mModule ? mModule() : nullptr, index) != nullptr;
}

ProductPictures& cTovaCPGame::Pictures() {
    if (!mpPictures) mpPictures = std::make_unique<ProductPictures>(mDataRoot);
    return *mpPictures;
}

Catalog* cTovaCPGame::MakeCatalog() {
    if (mpCatalog) return mpCatalog.get();
    // The floor and wallpaper catalogues and the build file are members, not locals, because the
    // sources carry bare pointers to them and the finished catalogue may go on using them.
    mpFloors = std::make_unique<tova::FloorCatalog>();
    mpFloors->Load(mDataRoot);
    mpWallpapers = std::make_unique<tova::WallpaperCatalog>();
    mpWallpapers->Load(mDataRoot);
    CatalogSources sources;
    sources.objects = mpObjects;
    sources.floors = mpFloors.get();
    sources.wallpapers = mpWallpapers.get();
    mpBuildFile = std::make_unique<StdResFile>();
    // Open answers 0 on success. If it fails, the catalogue is still built, with no build file set
    // in its sources.
    if (mpBuildFile->Open(mDataRoot + "GameData/build") == 0) sources.buildFile = mpBuildFile.get();
    sources.rebuild = mRebuild;
    if (mRebuild) {
        // Every object's pictures are drawn anew on the two frame pictures.
        sources.drawing.art = &Pictures();
        // Frame i has resource id 9000 + i, so the second is 9001. A picture that fails to load
        // leaves its slot untouched and the loop goes on.
        for (int32_t i = 0; i < CatalogObjectPictures::kCount; ++i) {
            cGZBuffer* frame = nullptr;
            if (LoadImageByResID(kCPGameFrameFirst + i, frame, 0)) sources.drawing.frames[static_cast<size_t>(i)] = frame;
        }
    }
    mpCatalog = std::make_unique<Catalog>();
    mpCatalog->Build(sources);
    // The references taken by the loads are given back only after Build, which draws on the
    // frames.
    for (cGZBuffer* frame : sources.drawing.frames)
        if (frame != nullptr) frame->Release();
    return mpCatalog.get();
}

int32_t cTovaCPGame::PlaceProduct(cTool* moveTool, uint32_t guid) {
    auto* move = dynamic_cast<cMoveTool*>(moveTool);
    if (move == nullptr || mpObjects == nullptr || guid == 0) return -1;
    // The tool's argument is 16-bit: a catalogue index past it cannot be bought.
    const int32_t count = mpObjects->GetDefinitionCount();
    // Index 32767 is the last one tried. A GUID found only at 32768 gives -1 and no purchase
    // begins. If two definitions share a GUID, the lower index is bought.
    for (int32_t index = 0; index < count && index <= 32767; ++index) {
        tova::ObjectDefinition* definition = mpObjects->GetDefinition(index);
        if (definition == nullptr || definition->GetGUID() != guid) continue;
        move->BeginBuy(definition);
        return index;
    }
    return -1;
}

}  // namespace shell

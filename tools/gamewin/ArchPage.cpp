/*
 * Runs the architecture panel over a fixed demonstration catalogue so that a script can drive and
 * query it. The state object answers the panel's questions and collects change flags; each step
 * hands those flags to the panel's refresh and then rebuilds the name table, since the buttons may
 * have changed. The page owns the state, and the global roof context points into it, so the
 * context is cleared before the state goes. Text queries read the state, the panel or the global
 * roof settings, whichever holds the answer.
 */
#include "ArchPage.h"

#include <cstdio>

#include "gamedata/GlobalContext.h"
#include "shell/ShellArchState.h"
#include "support/RecordingDevice3D.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinArch.h"
#include "windows/cWinRoofPanel.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/undo/UndoManager.h"

namespace {

// One catalogue row. The tool selects the list the item joins, and rows keep their table order
// within that list because nothing here sorts them.
struct ArchPageEntry {
    int32_t tool;
    const char* name;
    int32_t price;
    int32_t picture;
    int32_t rank;  // the rank in the tool's ordering list
};

// The demonstration catalogue, in catalogue (price) order.
const ArchPageEntry kArchPageCatalogue[] = {
    {0, "Raise Terrain", 1, 3600, 0}, {0, "Lower Terrain", 1, 3601, 0}, {0, "Level Terrain", 1, 3602, 0},
    {1, "Swimming Pool", 10, 3925, 0},
    {2, "Picket Fence", 10, 3920, 3}, {2, "Plain Wall", 14, 3920, 1}, {2, "Brick Wall", 20, 3920, 2},
    {3, "Rose Stripes", 8, 3924, 0}, {3, "Cream Paint", 4, 3924, 0}, {3, "Green Damask", 12, 3924, 0},
    {4, "Oak Staircase", 900, 3926, 1},
    {5, "Brick Fireplace", 1000, 3927, 1},
    {6, "Potted Fern", 40, 3928, 2}, {6, "Young Oak", 160, 3928, 1}, {6, "Rose Bush", 70, 3928, 3},
    {8, "Plain Door", 100, 3921, 1}, {8, "Glass Door", 360, 3921, 2}, {8, "Double Door", 560, 3921, 3},
    {9, "Small Window", 50, 3922, 2}, {9, "Picture Window", 110, 3922, 1}, {9, "Round Window", 210, 3922, 4},
    {9, "Tall Window", 260, 3922, 3},
};
constexpr const char* kArchPageFloors[] = {"Oak Planks", "Stone Tiles", "Red Carpet", "Checker Tiles", "Blue Carpet",
                                           "Marble", "Pine Boards", "Slate", "Linoleum", "Cork", "Parquet",
                                           "Terracotta", "Sand Stone", "Green Carpet"};
constexpr int32_t kArchPageFloorPicture = 3923;

}  // namespace

// The control panel's state as the demonstration keeps it.
class GameWinArchState final : public windows::iArchState {
public:
    GameWinArchState(std::string dataRoot, int32_t screenWidth)
        : mRoot(std::move(dataRoot)), mScreenWidth(screenWidth) {
        // Ids run on through both tables without a gap: the 22 catalogue rows take 1 to 22 and the
        // 14 floors 23 to 36. Starting at 1 keeps them clear of the -1 that means no choice.
        int32_t id = 1;
        for (const ArchPageEntry& e : kArchPageCatalogue) {
            windows::ArchItem item;
            item.id = id++;
            item.name = e.name;
            item.description = std::string("A demonstration ") + e.name + ".";
            item.price = e.price;
            item.pictureId = e.picture;
            item.keys.fill(e.rank);
            // Key 0 is the price and the other keys hold the rank, so this must follow the fill or
            // the rank would replace the price.
            item.keys[0] = e.price;
            mItems[e.tool].push_back(item);
        }
        int32_t price = 12;
        for (const char* name : kArchPageFloors) {
            windows::ArchItem item;
            item.id = id++;
            item.name = name;
            item.description = std::string("A floor of ") + name + ".";
            item.price = price;
            item.pictureId = kArchPageFloorPicture;
            item.keys[0] = price;
            // Derives the next floor's price from the last: 12 gives 84 % 31 + 3 = 25, then 23,
            // then 9. The results stay between 3 and 33 and do not rise in list order.
            price = price * 7 % 31 + 3;
            mItems[7].push_back(item);
        }
    }

    int32_t GetBuildTool() const override { return mTool; }
    void SetBuildTool(int32_t tool) override {
        mTool = tool;
        mFlags |= kFlagTool;
    }
    std::vector<windows::ArchItem> GetToolItems(int32_t tool) override {
        auto it = mItems.find(tool);
        // A tool without items yields an empty list. The caller gets a copy, so changing it leaves
        // the catalogue alone.
        return it != mItems.end() ? it->second : std::vector<windows::ArchItem>{};
    }
    int32_t GetChosenItem(int32_t tool) const override {
        auto it = mChosen.find(tool);
        return it != mChosen.end() ? it->second : -1;
    }
    void ChooseItem(int32_t tool, int32_t id) override {
        mChosen[tool] = id;
        // Raising a bit instead of calling the panel defers the redraw to the next Step, which
        // collects what has changed since the last one.
        mFlags |= 0x20;
    }
    void SetChangeFlags(uint32_t bits) override { mFlags |= bits; }
    bool CanUndo() const override { return mUndo.CanUndo(); }
    bool CanRedo() const override { return mUndo.CanRedo(); }
    void Undo() override { mUndo.Undo(); }
    void Redo() override { mUndo.Redo(); }
    UndoManager* GetUndoManager() override { return &mUndo; }
    void SetWallMode(int32_t mode) override { mWallMode = mode; }
    int32_t GetScreenWidth() const override { return mScreenWidth; }
    int32_t GetLanguage() const override { return 1; }
    std::vector<windows::RoofTextureFile> FindRoofTextures() override {
        std::vector<windows::RoofTextureFile> found = shell::ShellArchState::FindRoofTextureFiles(mRoot + "/" + tova::GetDataDirName(tova::kRoofTextureDir));
        // Each file found is entered in the recording device under the "Roofs/" prefix. Build puts
        // the same folder name in the roof context, so the two must be changed together.
        for (const windows::RoofTextureFile& file : found) device.textures.available.insert("Roofs/" + file.name);
        return found;
    }
    // Reading empties the set, so a change is handed to one refresh and not repeated in the next.
    uint32_t TakeFlags() {
        const uint32_t flags = mFlags;
        mFlags = 0;
        return flags;
    }

    tova_test::RecordingDevice3D device;

private:
    std::string mRoot;
    int32_t mScreenWidth;
    int32_t mTool = 2;
    // All bits start set, so the first Step reports everything as changed.
    uint32_t mFlags = 0xFFFFFFFFu;
    int32_t mWallMode = 1;
    std::map<int32_t, std::vector<windows::ArchItem>> mItems;
    std::map<int32_t, int32_t> mChosen;
    UndoManager mUndo;
};

ArchPage::ArchPage(bool roof) : mbRoof(roof) {}

ArchPage::~ArchPage() {
    // The roof context points at the device inside mState. This body runs before the members are
    // destroyed, so the factory and the context are dropped while the device still exists.
    DeleteRoofMeshFactory();
    SetRoofContext({});
}

cGZWin* ArchPage::Focus() const { return mpArch; }

bool ArchPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mState = std::make_unique<GameWinArchState>(context.dataRoot, context.width);
    // Set before the panel and the roof mesh factory are made, and valid only while mState lives.
    SetRoofContext({&mState->device, "Roofs", {}});
    if (mbRoof) mState->SetBuildTool(windows::cWinArch::kRoofTool);
    // The panel's left edge in the control panel: the fixed positions are the control panel's.
    constexpr int32_t kArchPageLeft = 220, kArchPageHeight = 150;
    auto* arch = new windows::cWinArch(*mState, nullptr);
    arch->SetPanelOrigin(kArchPageLeft);
    arch->SetFont(context.font);
    // The top lies 110 pixels above the bottom edge: with a height of 600 that is 600 - 150 + 40 =
    // 490.
    arch->SetArea(kArchPageLeft, context.height - kArchPageHeight + 40, context.width, context.height);
    ground.AddChild(arch);
    if (!arch->Init()) {
        error = "the architecture panel did not start";
        return false;
    }
    arch->Show();
    // Set only after Init succeeds, so Step stays idle on a panel that did not start.
    mpArch = arch;
    if (windows::cWinRoofPanel* roof = arch->GetRoofPanel()) {
        // The first texture is the lot's roof.
        EnsureRoofMeshFactory();
        // With no textures found the roof texture is left as it was. The slope is set either way,
        // and the panel's refresh comes last so that it follows both changes.
        if (roof->GetTextureCount() > 0) SetRoofTexture(roof->GetTextureName(0));
        SetRoofSlope(0.6f);
        roof->Refresh();
    }
    Step();
    return true;
}

// Built afresh after each refresh, so names of buttons that are gone do not linger. Tool names
// come from the picture number, not the index, and the roof names appear only while the panel has
// a roof panel.
void ArchPage::NameChildren() {
    mNamed.clear();
    mNamed["arch"] = mpArch;
    for (int32_t i = 0; i < windows::cWinArch::kToolCount; ++i)
        mNamed["tool" + std::to_string(windows::cWinArch::kToolPictures[static_cast<size_t>(i)])] =
            mpArch->GetToolButton(i);
    const char* commands[] = {"undo", "redo", "previous", "next"};
    // The order of the words must match the panel's command indexes 0 to 3.
    for (int32_t i = 0; i < 4; ++i) mNamed[commands[i]] = mpArch->GetCommandButton(i);
    // The first missing button ends the run, so the item names are consecutive from item0.
    for (int32_t i = 0; mpArch->GetItemButton(i) != nullptr; ++i) mNamed["item" + std::to_string(i)] = mpArch->GetItemButton(i);
    if (windows::cWinRoofPanel* roof = mpArch->GetRoofPanel()) {
        mNamed["roof"] = roof;
        for (int32_t i = 0; i < 3; ++i) mNamed["slope" + std::to_string(i)] = roof->GetButton(i);
        mNamed["roofback"] = roof->GetButton(windows::cWinRoofPanel::kBack);
        mNamed["roofnext"] = roof->GetButton(windows::cWinRoofPanel::kForward);
        for (int32_t i = 0; i < roof->GetTextureCount(); ++i)
            mNamed["texture" + std::to_string(i)] = roof->GetTextureButton(i);
    }
}

void ArchPage::Step() {
    if (mpArch == nullptr) return;
    // Undo and Redo on the state raise no flag, so the undo bit is added each time. TakeFlags
    // empties the set before Refresh runs, so a flag raised during the refresh waits for the next
    // step.
    mpArch->Refresh(mState->TakeFlags() | windows::iArchState::kFlagUndo);
    NameChildren();
}

std::string ArchPage::State(const std::string& name) const {
    if (name == "tool") return std::to_string(mState->GetBuildTool());
    if (name == "page") return std::to_string(mpArch->GetPage());
    if (name == "chosen") {
        // With nothing chosen the id is -1, which matches no item, and the answer falls through to
        // "none".
        const int32_t id = mState->GetChosenItem(mState->GetBuildTool());
        for (const windows::ArchItem& item : mState->GetToolItems(mState->GetBuildTool()))
            if (item.id == id) return item.name;
        return "none";
    }
    if (name == "items") {
        std::string list;
        for (const windows::ArchItem& item : mpArch->GetPageItems()) list += (list.empty() ? "" : ",") + item.name;
        return list.empty() ? "none" : list;
    }
    // Two digits, undo first: "1 0" means there is something to undo and nothing to redo.
    if (name == "undo") return std::string(mState->CanUndo() ? "1" : "0") + " " + (mState->CanRedo() ? "1" : "0");
    if (name == "roof") {
        char slope[32];
        std::snprintf(slope, sizeof slope, "%.1f", GetRoofSlope());
        return std::string(slope) + " " + GetRoofTexture();
    }
    if (name == "textures") {
        windows::cWinRoofPanel* roof = mpArch->GetRoofPanel();
        std::string list;
        // The null test sits in the loop condition, so without a roof panel the loop does not run
        // and the answer is "none".
        for (int32_t i = 0; roof != nullptr && i < roof->GetTextureCount(); ++i)
            list += (list.empty() ? "" : ",") + roof->GetTextureName(i);
        return list.empty() ? "none" : list;
    }
    return "";
}

/*
 * Drives build-mode tools from script words and reports what each command did to the lot. Run
 * copies the cells of the lot's layers, hands the command to a tool, the undo manager, the viewer
 * or the price table, and then compares the live cells with the copy. Mouse commands pass through
 * the viewer's input functions, while keys go straight to the current tool. Object support is
 * built when the first purchase asks for it. The current tool, the roof context and the build tool
 * context live outside the class, so the destructor has to clear them before the members they
 * point to are gone.
 */
#include "tools/buildscript/ToolReplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/UIStrings.h"
#include "simulation/ObjectModule.h"
#include "support/PriceTable.h"
#include "world/tools/cMoveTool.h"
#include "world/tools/cNewWallTool.h"
#include "world/undo/ModuleUndoObjects.h"
#include "world/cPoolLayer.h"
#include "world/tools/BuildToolContext.h"
#include "world/roofs/cRoofMeshFactory.h"
#include "world/tools/ToolInput.h"
#include "world/undo/cRoofUndoable.h"

namespace {

// The whole text must be a number: "12x" stops at the x and fails, and an empty text is refused
// separately because strtod would leave end on its terminator. NaN fails both range tests. out is
// overwritten even when the result is false.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && out >= low && out <= high;
}

// Floor and pool prices come from the script's `price` lines; walls and
// wallpaper have fixed prices here, since the build catalogue that holds the
// real ones is not part of this tool.
class ScriptPrices : public tova_test::PriceTable {
public:
    // Style 2 and styles 12 to 14 cost 30; 11 and 15 already fall under the 70 of the rest.
    int32_t WallPrice(int32_t style) const override { return style == 2 || (style >= 12 && style <= 14) ? 30 : 70; }
    int32_t WallpaperPrice(int32_t pattern) const override { return pattern == 0 ? 0 : 12; }
};

// One table is shared by the world services and the price command. It is made at the first call,
// and returned writable so that the command can change it.
tova_test::PriceTable& Prices() {
    static ScriptPrices prices;
    return prices;
}

std::string RoofText() {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", GetRoofSlope());
    return "roof " + GetRoofTexture() + " " + text;
}

}  // namespace

// The services hold a pointer to the shared table, so a price set later in the script shows
// through services handed out before it.
const WorldServices& ReplayWorldServices() {
    static WorldServices services{.prices = &Prices()};
    return services;
}

ToolReplay::ToolReplay(cFixedWorld& world, int32_t money, const std::string& dataRoot)
    : mWorld(world), mDataRoot(dataRoot) {
    mMoney.money = money;
    // The tools' messages come from the interface texts of the data root.
    if (!dataRoot.empty()) tova::SetUIDirectory((std::filesystem::path(dataRoot) / "GameData").string());
    // A view large enough that every tile of the grid lies inside it, at the
    // zoom where screen points and sixteenths of a tile convert exactly.
    mViewer.zoom = 3;
    mViewer.origin = {5000, 100};
    mViewer.viewport = {0, 0, 10000, 10000};
    mViewer.Register();
    // Pointers to this object's own members, filled in before the tool set is built from them.
    // These members are declared before mTools and so outlive it.
    mServices = {&mWorld, &mShell, &mMoney, &mKeyboard, &mClock, &mViewer};
    mTools = std::make_unique<cToolSet>(mServices);
    // The roof context keeps the address of mDevice, which is why the destructor replaces it with
    // an empty one.
    SetRoofContext({&mDevice, "roofs", {}});
    mDevice.textures.available.insert("roofs/r1_");
    EnsureRoofMeshFactory();
    // The starting roof is the baseline, so a roof line is printed only once a command has changed
    // it.
    mRoof = RoofText();
}

// The order matters: the current tool is dropped while the tool set that owns it still exists, and
// the shared contexts are emptied before the members they refer to are destroyed.
ToolReplay::~ToolReplay() {
    SetCurrentTool(nullptr);
    // Reset by hand because mWallObjects is declared after mTools and would otherwise be destroyed
    // first, while the wall tool still holds a pointer to it.
    mTools.reset();
    // The module is null when nothing was bought.
    if (mModule) mModule->Clear();
    GetBuildToolContext() = BuildToolContext{};
    DeleteRoofMeshFactory();
    SetRoofContext({});
}

// Looks at the verb alone. A known verb with bad arguments therefore fails in Run instead of being
// tried as one of main's other commands. A verb added to Run must be added here too, or it will
// not reach it.
bool ToolReplay::Handles(const std::string& verb) const {
    for (const char* known : {"tool", "level", "hold", "release", "move", "down", "drag", "up", "key", "char", "undo",
                              "redo", "roof", "price", "mode", "buy", "pick"})
        if (verb == known) return true;
    return false;
}

// Needs at least one word. Each branch tests the word count and number ranges along with the verb,
// so a command with bad arguments drops through to the general error at the end, while the helpers
// set messages of their own.
bool ToolReplay::Run(const std::vector<std::string>& words, std::string& error) {
    const std::string& verb = words[0];
    TakeSnapshot();
    double value = 0;
    bool ok = false;
    if (verb == "tool" && (words.size() == 2 || words.size() == 3)) {
        ok = SelectTool(words, error);
    } else if (verb == "level" && words.size() == 2 && ParseNumber(words[1], 1, 2, value) && value == std::floor(value)) {
        mViewer.level = static_cast<int32_t>(value);
        ok = true;
    } else if ((verb == "hold" || verb == "release") && words.size() == 2) {
        ok = Key(words[1], verb == "hold", error);
    } else if ((verb == "move" || verb == "down" || verb == "drag" || verb == "up") && words.size() == 3) {
        ok = Mouse(verb, words[1], words[2], error);
    } else if (verb == "key" && words.size() == 2 && ParseNumber(words[1], 0, 255, value) && value == std::floor(value)) {
        const uint32_t key = static_cast<uint32_t>(value);
        // Press and release are sent as a pair and the keyboard's own state is left alone, unlike
        // hold and release. With no current tool the command succeeds and does nothing.
        if (cTool* tool = GetCurrentTool()) {
            tool->KeyDown(key, mKeyboard.GetModifiers());
            tool->KeyUp(key, mKeyboard.GetModifiers());
        }
        ok = true;
    } else if (verb == "char" && words.size() == 2 && words[1].size() == 1) {
        // The cast through uint8_t keeps a byte above 127 from turning negative. A space or a #
        // cannot be sent, since main splits the line at the one and cuts it at the other.
        if (cTool* tool = GetCurrentTool())
            tool->Char(static_cast<uint8_t>(words[1][0]), mKeyboard.GetModifiers(), 1);
        ok = true;
    } else if ((verb == "undo" || verb == "redo") && words.size() == 1) {
        UndoManager& undo = mTools->GetUndoManager();
        // With nothing to undo or redo the command still succeeds, and the money line shows the
        // same counts as before.
        if (verb == "undo" ? undo.CanUndo() : undo.CanRedo()) verb == "undo" ? undo.Undo() : undo.Redo();
        ok = true;
    } else if (verb == "roof" && words.size() == 3 && ParseNumber(words[1], -100, 100, value)) {
        // The record is created before the roof changes and marked done after, so the two calls
        // enclose the change. It is then handed to the undo manager and is not deleted here.
        auto* record = new cRoofUndoable;
        mDevice.textures.available.insert("roofs/" + words[2]);
        SetRoofTexture(words[2]);
        SetRoofSlope(static_cast<float>(value));
        record->MarkDone();
        mTools->GetUndoManager().Push(record);
        ok = true;
    } else if (verb == "buy" && words.size() == 2) {
        ok = Buy(words[1], error);
    } else if (verb == "pick" && words.size() == 2 && ParseNumber(words[1], 0, 32767, value) && value == std::floor(value)) {
        // Stays in force for all later events until another pick replaces it.
        mViewer.picked = static_cast<int32_t>(value);
        ok = true;
    } else if (verb == "price") {
        ok = Price(words, error);
    } else if (verb == "mode" && words.size() == 2 && ParseNumber(words[1], 0, 9, value) && value == std::floor(value)) {
        mShell.mode = static_cast<int32_t>(value);
        ok = true;
    } else if (error.empty()) {
        error = "unknown command or wrong arguments";
    }
    // A failed command prints no changes; main stops the script at that point.
    if (!ok) return false;
    PrintChanges();
    return true;
}

bool ToolReplay::SelectTool(const std::vector<std::string>& words, std::string& error) {
    double id = 0, value = 0;
    // The value may be written signed or unsigned: 65535 and -1 both end up as the 16-bit
    // parameter -1. Without a third word it stays 0.
    if (!ParseNumber(words[1], -32768, 32767, id) || id != std::floor(id) ||
        (words.size() == 3 && (!ParseNumber(words[2], -32768, 65535, value) || value != std::floor(value)))) {
        error = "tool takes an id and an optional 16-bit value";
        return false;
    }
    cTool* tool = mTools->GetTool(static_cast<int32_t>(id));
    if (tool == nullptr) {
        error = "no tool has that id";
        return false;
    }
    // As the control panel does it: the value, the old panel tool
    // deselected, then the tool made current in build mode.
    const auto parameter = static_cast<int16_t>(static_cast<int32_t>(value));
    tool->SetParameter(parameter);
    // mPanelTool is the tool chosen by the last selection. Choosing the same tool twice deselects
    // the very tool being selected, so the parameter is given again after this call and once more
    // when the tool is current.
    if (mPanelTool != nullptr) mPanelTool->Deselect();
    mPanelTool = tool;
    tool->SetParameter(parameter);
    SetCurrentTool(tool);
    tool->SetParameter(parameter);
    return true;
}

bool ToolReplay::LoadObjects(std::string& error) {
    // mModule marks a finished load. It is made only after the catalogue proves not to be empty,
    // so a failed attempt is tried again by the next buy.
    if (mModule) return true;
    if (mDataRoot.empty()) {
        error = "buying needs the objects of --data ROOT";
        return false;
    }
    mFolder = std::make_unique<tova::ObjectFolder>();
    mFolder->Init(mDataRoot + "/");
    if (mFolder->GetDefinitionCount() == 0) {
        error = "no objects under " + mDataRoot;
        return false;
    }
    mLot = std::make_unique<cLotWorld>(mWorld);
    mModule = std::make_unique<tova::ObjectModule>(mFolder.get());
    mModule->SetLot(mLot.get(), nullptr);
    mUndoObjects = std::make_unique<ModuleUndoObjects>(*mModule);
    mWallObjects = std::make_unique<ModuleWallObjects>(*mModule);
    // The cast relies on kWall naming a cNewWallTool. The tool receives a borrowed pointer;
    // mWallObjects keeps ownership.
    static_cast<cNewWallTool*>(mTools->GetTool(cToolSet::kWall))->SetObjects(mWallObjects.get());
    // The cursor that carries what is bought: a bare object of the cursor
    // type when the catalogue has no "Tile Cursor".
    tova::ObjectDefinition* cursor = mFolder->FindByName("Tile Cursor");
    // The context stores only a raw pointer, so the substitute definition is kept alive in
    // mCursorDefinition.
    if (cursor == nullptr) {
        tova::ObjectDefinitionRecord record;
        record.SetGuid(0x7E570009);
        record.SetWord(tova::ObjectDefinitionRecord::kObjectType, 9);
        mCursorDefinition = std::make_unique<tova::ObjectDefinition>(nullptr, nullptr, record, "Tile Cursor", 0, 128);
        cursor = mCursorDefinition.get();
    }
    BuildToolContext& context = GetBuildToolContext();
    context.module = mModule.get();
    context.catalogue = mFolder.get();
    context.undoObjects = mUndoObjects.get();
    context.cursorDefinition = cursor;
    // Takes no arguments, so it is called after the shared context has been given its catalogue.
    cMoveTool::FillItemListsFromCatalogue();
    return true;
}

bool ToolReplay::Buy(const std::string& guidText, std::string& error) {
    char* end = nullptr;
    // Base 0 lets the prefix choose the notation: 0x10 and 16 are the same GUID, while 010 is read
    // as octal 8. The text is checked before LoadObjects, so a typing error does not load the
    // catalogue.
    const unsigned long guid = std::strtoul(guidText.c_str(), &end, 0);
    if (guidText.empty() || *end != '\0') {
        error = "buy takes an object's GUID";
        return false;
    }
    if (!LoadObjects(error)) return false;
    // The search runs to the end, so the last definition wins if several share the GUID. The index
    // must fit the 16-bit tool parameter: 32768 would arrive as -32768, hence the limit below.
    int32_t index = -1;
    for (int32_t i = 0; i < mFolder->GetDefinitionCount(); ++i)
        if (mFolder->GetDefinition(i)->GetGUID() == guid) index = i;
    if (index < 0 || index > 32767) {
        error = "no object of that GUID in the catalogue";
        return false;
    }
    // The control panel: the move tool takes the definition, then becomes
    // the tool with the catalogue index.
    auto* move = static_cast<cMoveTool*>(mTools->GetTool(cToolSet::kMove));
    move->BeginBuy(mFolder->GetDefinition(index));
    // Goes through the same path as a typed command: index 12 becomes the words tool, the move
    // tool's id and 12.
    return SelectTool({"tool", std::to_string(cToolSet::kMove), std::to_string(index)}, error);
}

bool ToolReplay::Price(const std::vector<std::string>& words, std::string& error) {
    double a = 0, b = 0;
    // The two forms differ in word count, so only one of them can fill in b. Fractions are
    // accepted and cut off by the casts below: an amount of 12.7 becomes 12.
    const bool floor = words.size() == 4 && words[1] == "floor" && ParseNumber(words[2], 1, 254, a) &&
                       ParseNumber(words[3], 0, 1000000, b);
    const bool other = words.size() == 3 && (words[1] == "pool" || words[1] == "terrain") &&
                       ParseNumber(words[2], 0, 1000000, b);
    if (!floor && !other) {
        error = "price takes floor PATTERN AMOUNT, pool AMOUNT or terrain AMOUNT";
        return false;
    }
    // Floor and pool prices go into the shared table, but the terrain price belongs to the build
    // tool context.
    if (floor) Prices().floors[static_cast<int32_t>(a)] = static_cast<int32_t>(b);
    else if (words[1] == "pool") Prices().pool = static_cast<int32_t>(b);
    else GetBuildToolContext().terrainPrice = static_cast<int32_t>(b);
    return true;
}

bool ToolReplay::Key(const std::string& which, bool down, std::string& error) {
    uint32_t key = 0;
    if (which == "shift") key = cRZKeyboard::kVKShift;
    else if (which == "ctrl") key = cRZKeyboard::kVKControl;
    else {
        error = "hold and release take shift or ctrl";
        return false;
    }
    // The keyboard changes first, so the modifiers passed to the tool are read after the change.
    // It changes even without a current tool, and later mouse events carry the result.
    if (down) mKeyboard.KeyDown(key);
    else mKeyboard.KeyUp(key);
    if (cTool* tool = GetCurrentTool()) {
        if (down) tool->KeyDown(key, mKeyboard.GetModifiers());
        else tool->KeyUp(key, mKeyboard.GetModifiers());
    }
    return true;
}

bool ToolReplay::Mouse(const std::string& verb, const std::string& x, const std::string& y, std::string& error) {
    double tx = 0, ty = 0;
    if (!ParseNumber(x, -64, 128, tx) || !ParseNumber(y, -64, 128, ty)) {
        error = "positions are view tiles from -64 to 128";
        return false;
    }
    // Tiles become sixteenths, rounded to the nearest: 2.5 gives 40, 2.53 gives 40.48 and so 40,
    // and -0.5 gives -8.
    const tova::FinePoint fine{static_cast<int32_t>(std::lround(tx * 16)), static_cast<int32_t>(std::lround(ty * 16))};
    ToolMouseEvent event;
    mViewer.WorldToScreen(fine, event.x, event.y);
    // The framework's modifier flags: 1 Shift, 2 Ctrl, 16 the left button.
    event.flags = mKeyboard.GetModifiers();
    mClock.now += 100;  // every event a tenth of a second after the last
    // Only drag and down add the left-button flag; a drag with Shift held carries 1 | 16 = 17. An
    // up event has the modifiers alone.
    if (verb == "move") OnMouseMove(mViewer, event, false);
    else if (verb == "drag") OnMouseMove(mViewer, ToolMouseEvent{event.x, event.y, event.flags | 16}, true);
    else if (verb == "down") OnMouseButton(mViewer, ToolMouseEvent{event.x, event.y, event.flags | 16}, 1);
    else OnMouseUp(mViewer, event);
    return true;
}

// Copies each layer row by row, the order PrintChanges walks. On a lot of size 64 with 2-byte
// cells, cell (3,1) starts at (64 + 3) * 2 = 134. The layer order here is also the order of the
// printed changes.
void ToolReplay::TakeSnapshot() {
    mSnapshot.clear();
    const int32_t size = mWorld.GetSize();
    std::vector<const _c2DArray*> layers = {&mWorld.Altitude(), &mWorld.Ground(), &mWorld.Grass(),
                                            &mWorld.TargetGrass(), mWorld.GetPoolLayer(), mWorld.GetWaterLayer()};
    for (int32_t level = 1; level <= 2; ++level)
        for (const _c2DArray* layer : std::initializer_list<const _c2DArray*>{
                 mWorld.Floors(level), mWorld.Rooms(level), mWorld.Flags(level), mWorld.Walls(level),
                 mWorld.Objects(level)})
            layers.push_back(layer);
    for (const _c2DArray* layer : layers) {
        // A layer that has no data yet is left out, so cells it gains during this command are not
        // listed.
        if (layer == nullptr || !layer->HasData()) continue;
        Snapshot s{layer, {}};
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x) {
                const uint8_t* cell = layer->CellBytes(x, y);
                s.bytes.insert(s.bytes.end(), cell, cell + layer->CellSize());
            }
        mSnapshot.push_back(std::move(s));
    }
}

std::string ToolReplay::CellText(const _c2DArray& layer, const uint8_t* cell) const {
    char text[40];
    if (layer.CellSize() == 1) {
        const bool isSigned = &layer == &mWorld.Grass() || &layer == &mWorld.TargetGrass();
        // Only the two grass layers are signed: a byte of 0xFF prints as -1 there and as 255 in
        // other one-byte layers.
        std::snprintf(text, sizeof text, "%d", isSigned ? static_cast<int8_t>(cell[0]) : cell[0]);
    } else if (layer.CellSize() == 2) {
        // The low byte comes first: bytes 34 12 in hex give 0x1234, printed as 4660. Wider cells
        // are printed below as hex bytes in memory order.
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(cell[0] | (cell[1] << 8)));
    } else {
        std::string hex;
        for (int32_t i = 0; i < layer.CellSize(); ++i) {
            std::snprintf(text, sizeof text, "%02x", cell[i]);
            hex += text;
        }
        return hex;
    }
    return text;
}

void ToolReplay::PrintChanges() {
    const int32_t size = mWorld.GetSize();
    for (const Snapshot& s : mSnapshot) {
        const int32_t n = s.layer->CellSize();
        size_t offset = 0;
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x, offset += static_cast<size_t>(n)) {
                const uint8_t* now = s.layer->CellBytes(x, y);
                // Compares all bytes of the cell at once, so a changed cell gives one line however
                // many of its bytes differ.
                if (std::equal(now, now + n, s.bytes.begin() + static_cast<std::ptrdiff_t>(offset))) continue;
                std::printf("%s (%d,%d) %s -> %s\n", s.layer->GetName().c_str(), x, y,
                            CellText(*s.layer, s.bytes.data() + offset).c_str(), CellText(*s.layer, now).c_str());
            }
    }
    // Compares the roof itself, not the command, so a change made by undo or redo is reported as
    // well.
    if (const std::string roof = RoofText(); roof != mRoof) {
        std::printf("%s\n", roof.c_str());
        mRoof = roof;
    }
    // A message that stays up is printed once; when it is cleared the line reads "message none".
    if (mShell.toolTip != mMessage) {
        mMessage = mShell.toolTip;
        std::printf("message %s\n", mMessage.empty() ? "none" : mMessage.c_str());
    }
    const UndoManager& undo = mTools->GetUndoManager();
    // Printed after each successful command, even one that changed nothing. Pending is 0 when no
    // tool is current.
    std::printf("money %d pending %d undo %d redo %d\n", mMoney.money, GetCurrentTool() ? GetCurrentTool()->GetPending() : 0,
                undo.UndoCount(), undo.RedoCount());
}

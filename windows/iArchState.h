// What the build-mode panels (the architecture panel and its roof panel)
// ask of the control-panel state: the current build tool (0-11), the items
// of each tool, the chosen item of each tool, the edit history, the wall
// mode and the roof textures on disk. The game's state answers it above
// this folder; tests answer it with a fake.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cGZBuffer;
class UndoManager;

namespace windows {

// One build product as an item button shows it.
struct ArchItem {
    int32_t id = 0;  // unique among the items of one tool
    std::string name;
    std::string description;
    int32_t price = 0;
    int32_t pictureId = 0;  // the button's picture strip (4 frames), 0 none
    // The sort values by key: key 0 the price, keys 3-9 the rank in the
    // build catalogue's ordering list of that key.
    std::array<int32_t, 10> keys{};
};

// A roof texture file as found on disk: its name without folder and
// extension, its picture (one reference, handed over; null when the file
// could not be read) and the name its tip shows (empty: the file's name).
struct RoofTextureFile {
    std::string name;
    cGZBuffer* picture = nullptr;
    std::string shownName;
};

class iArchState {
public:
    // Change-flag bits the panels read and set.
    static constexpr uint32_t kFlagUndo = 0x4;
    static constexpr uint32_t kFlagTool = 0x10;
    static constexpr uint32_t kFlagLevel = 0x100;

    virtual int32_t GetBuildTool() const = 0;
    virtual void SetBuildTool(int32_t tool) = 0;
    // The tool's items in catalogue order.
    virtual std::vector<ArchItem> GetToolItems(int32_t tool) = 0;
    // The chosen item's id for the tool, or -1.
    virtual int32_t GetChosenItem(int32_t tool) const = 0;
    virtual void ChooseItem(int32_t tool, int32_t id) = 0;
    virtual void SetChangeFlags(uint32_t bits) = 0;

    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The history roof changes go on; null when there is none.
    virtual UndoManager* GetUndoManager() = 0;
    virtual void SetWallMode(int32_t mode) = 0;
    virtual int32_t GetScreenWidth() const = 0;
    // The language prices are written in.
    virtual int32_t GetLanguage() const = 0;
    // Every file of the roof-texture folder with the texture extension
    // (any letter case), in the order the folder lists them.
    virtual std::vector<RoofTextureFile> FindRoofTextures() = 0;
    // A picture of the item drawn by the game, shown inside its button's
    // frames (a new reference); null when the strip alone shows it.
    virtual cGZBuffer* MakeItemPicture(int32_t /*id*/) { return nullptr; }

protected:
    ~iArchState() = default;
};

}  // namespace windows

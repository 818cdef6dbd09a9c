// The build panels' view of the game: the control-panel state's build
// category (the tool), the catalogue's build products as items, the chosen
// item of each tool made the state's build item (which selects the tool
// that places it), the tool set's edit history, the wall mode and the roof
// textures of the roof-texture folder.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/CPState.h"
#include "windows/iArchState.h"

namespace shell {

class Product;

class ShellArchState final : public windows::iArchState {
public:
    // `roofFolder`: the folder of the roof textures (files "*.bmp", any letter case).
    ShellArchState(CPState& state, std::string roofFolder, int32_t screenWidth);

    int32_t GetBuildTool() const override { return mState.GetBuildCategory(); }
    void SetBuildTool(int32_t tool) override;
    std::vector<windows::ArchItem> GetToolItems(int32_t tool) override;
    int32_t GetChosenItem(int32_t tool) const override;
    void ChooseItem(int32_t tool, int32_t id) override;
    void SetChangeFlags(uint32_t bits) override { mState.SetChangeFlags(bits); }
    bool CanUndo() const override { return mState.CanUndo(); }
    bool CanRedo() const override { return mState.CanRedo(); }
    void Undo() override { mState.Undo(); }
    void Redo() override { mState.Redo(); }
    UndoManager* GetUndoManager() override;
    void SetWallMode(int32_t mode) override { mState.SetWallMode(mode, false); }
    int32_t GetScreenWidth() const override { return mScreenWidth; }
    int32_t GetLanguage() const override;
    // The roof folder's textures, named as the catalogue names them.
    std::vector<windows::RoofTextureFile> FindRoofTextures() override;
    cGZBuffer* MakeItemPicture(int32_t id) override;
    // Draws an entry's picture (a new reference, or null).
    using PictureMaker = std::function<cGZBuffer*(const Product&)>;
    void SetPictureMaker(PictureMaker maker) { mPictureMaker = std::move(maker); }
    // The ".bmp" files of a folder (any letter case) with their pictures.
    static std::vector<windows::RoofTextureFile> FindRoofTextureFiles(const std::string& folder);

    // The item an entry of the catalogue becomes for a tool (its id is its
    // place in the catalogue).
    static windows::ArchItem ItemOf(const Product& product, int32_t tool, int32_t id);
    // The state's build item for an entry.
    static CPBuildItem BuildItemOf(const Product& product, int32_t tool);

private:
    const Product* FindProduct(int32_t id) const;

    CPState& mState;
    std::string mRoofFolder;
    int32_t mScreenWidth;
    std::map<int32_t, int32_t> mChosen;         // tool → item id
    std::map<int32_t, CPBuildItem> mBuildItems;
    PictureMaker mPictureMaker;  // tool → the state's item (kept: the state points to it)
};

}  // namespace shell

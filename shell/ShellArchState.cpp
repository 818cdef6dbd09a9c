/*
 * Presents the catalogue's build products to the build panels as items and passes the player's
 * choice back to the control-panel state. An item's id is its index in the catalogue, so the ids
 * handed out by GetToolItems are what MakeItemPicture and ChooseItem look up again. ChooseItem
 * remembers one choice for each tool and gives the state a pointer to the build item kept here. A
 * missing catalogue, game or tool set yields an empty list, null or a default.
 */
#include "shell/ShellArchState.h"

#include "gamedata/ObjectDefinition.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/DirFileIterator.h"
#include "shell/Catalog.h"
#include "shell/Product.h"
#include "shell/iCPGame.h"
#include "world/tools/cToolSet.h"

namespace shell {

namespace {
// Item pictures of products without a picture of their own, by tool; the
// wall styles, wallpapers and floors by kind.
constexpr int32_t kArchToolPictures[CPState::kBuildCategories] = {3600, 3925, 3920, 3924, 3926, 3927,
                                                                   3928, 3923, 3921, 3922, 0,    0};
constexpr int32_t kArchToolButtonBase = 1024;
}  // namespace

// The state is held by reference and must outlive this object.
ShellArchState::ShellArchState(CPState& state, std::string roofFolder, int32_t screenWidth)
    : mState(state), mRoofFolder(std::move(roofFolder)), mScreenWidth(screenWidth) {}

void ShellArchState::SetBuildTool(int32_t tool) { mState.SetBuildCategory(tool); }

windows::ArchItem ShellArchState::ItemOf(const Product& product, int32_t tool, int32_t id) {
    windows::ArchItem item;
    item.id = id;
    item.name = product.GetName();
    item.description = product.GetDescription();
    item.price = product.GetPrice();
    // The product's own picture wins, then the tool's entry in the table: tool 1 falls back to
    // 3925. The range test keeps a tool outside the table from indexing it and gives 0 instead.
    item.pictureId = product.GetPictureId() != 0 ? product.GetPictureId()
                     : tool >= 0 && tool < CPState::kBuildCategories ? kArchToolPictures[tool]
                                                                      : 0;
    // The build catalogue keeps no ordering lists of its own: entries rank
    // by their place in the catalogue (price order); a tool entry by its
    // button id.
    const int32_t rank = product.GetDefinition() != nullptr || product.GetToolId() == 0
                             ? id
                             : product.GetToolId() - kArchToolButtonBase;
    // Every key starts as the rank, then the first is replaced by the price. A product with no
    // definition and tool id 1030 ranks 1030 - 1024 = 6.
    item.keys.fill(rank);
    item.keys[0] = product.GetPrice();
    return item;
}

CPBuildItem ShellArchState::BuildItemOf(const Product& product, int32_t tool) {
    CPBuildItem item;
    if (tool == 0) item.kind = product.GetToolArgument();
    // Comes after the tool 0 case so that a wall style ends as kind 3 whatever its tool argument
    // says.
    if (product.GetKind() == Product::kWallStyle) item.kind = 3;
    if (product.GetDefinition() != nullptr) item.product = product.GetDefinition()->GetGUID();
    item.wallStyle = product.GetWallStyle();
    item.wallpaper = product.GetWallpaper();
    item.floor = product.GetFloor();
    return item;
}

std::vector<windows::ArchItem> ShellArchState::GetToolItems(int32_t tool) {
    std::vector<windows::ArchItem> items;
    Catalog* catalog = mState.GetCatalog();
    if (catalog == nullptr) return items;
    // The loop index becomes the item's id, so skipped products leave gaps in the ids and the list
    // position must not be used in their place.
    for (int32_t i = 0; i < catalog->GetCount(); ++i) {
        const Product* product = catalog->GetProduct(i);
        if (product != nullptr && product->InBuildCategory(tool)) items.push_back(ItemOf(*product, tool, i));
    }
    return items;
}

cGZBuffer* ShellArchState::MakeItemPicture(int32_t id) {
    const Product* product = FindProduct(id);
    // Tool entries show the picture the build file gives them.
    if (product == nullptr || !mPictureMaker || product->GetKind() == Product::kPictureOnly) return nullptr;
    return mPictureMaker(*product);
}

const Product* ShellArchState::FindProduct(int32_t id) const {
    Catalog* catalog = mState.GetCatalog();
    return catalog != nullptr ? catalog->GetProduct(id) : nullptr;
}

// Gives -1 for a tool that has had no successful choice yet; 0 is a valid id.
int32_t ShellArchState::GetChosenItem(int32_t tool) const {
    auto it = mChosen.find(tool);
    return it != mChosen.end() ? it->second : -1;
}

void ShellArchState::ChooseItem(int32_t tool, int32_t id) {
    const Product* product = FindProduct(id);
    // Checked before anything is stored, so a bad id or tool leaves the earlier choice and the
    // state as they were.
    if (product == nullptr || tool < 0 || tool >= CPState::kBuildCategories) return;
    mChosen[tool] = id;
    // Map entries keep their address when other tools are added, so a pointer given to the state
    // earlier stays valid. Choosing again for the same tool overwrites the entry in place.
    mBuildItems[tool] = BuildItemOf(*product, tool);
    // The category is settled before the item is handed over, and is not set again when the state
    // is already on this tool.
    if (mState.GetBuildCategory() != tool) mState.SetBuildCategory(tool);
    mState.SetBuildItem(&mBuildItems[tool]);
}

int32_t ShellArchState::GetLanguage() const {
    const CPState::Links& links = mState.GetLinks();
    // Without a game the language falls back to 1.
    return links.game != nullptr ? links.game->LanguageId() : 1;
}

UndoManager* ShellArchState::GetUndoManager() {
    cToolSet* tools = mState.GetLinks().tools;
    return tools != nullptr ? &tools->GetUndoManager() : nullptr;
}

std::vector<windows::RoofTextureFile> ShellArchState::FindRoofTextures() {
    std::vector<windows::RoofTextureFile> files = FindRoofTextureFiles(mRoofFolder);
    // Without a catalogue the files are still returned, just as the folder scan made them.
    if (const Catalog* catalog = mState.GetCatalog())
        for (windows::RoofTextureFile& file : files) file.shownName = catalog->GetRoofTextureName(file.name);
    return files;
}

std::vector<windows::RoofTextureFile> ShellArchState::FindRoofTextureFiles(const std::string& folder) {
    std::vector<windows::RoofTextureFile> files;
    for (DirFileIterator it(folder, "bmp"); !it.AtEnd(); it.Next()) {
        const std::string path = it.GetPath();
        const size_t slash = path.find_last_of('/');
        // Keeps what follows the last slash, or the whole path when there is none.
        std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
        if (name == "." || name == "..") continue;
        const size_t dot = name.find_last_of('.');
        // Cuts at the last dot only: "roofs/red.tile.bmp" becomes "red.tile", the form
        // FindRoofTextures passes to the catalogue.
        if (dot != std::string::npos) name.resize(dot);
        files.push_back({name, LoadBitmapFile(path, 0), {}});
    }
    return files;
}

}  // namespace shell

/*
 * Keeps a family's snapshots as numbered picture and text file pairs and hands their contents out
 * page by page. Load lists the folder and makes a page for each complete pair, unread until the
 * current page's picture or description is asked for. AddSnapshot writes its files at once, while
 * edited descriptions wait for SaveAll. The mark separates kept pages from provisional ones: a
 * page numbered at or above it is deleted with its files by DiscardUnmarked. Save moves the mark
 * past all pages, and the destructor discards before it saves.
 */
#include "neighborhood/cScrapbook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>

#include "gamedata/Family.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/UIStrings.h"
#include "neighborhood/BitmapWriter.h"
#include "neighborhood/CodecImage.h"
#include "neighborhood/DirFileIterator.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/StringSet.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

// The cast matters: tolower is undefined for negative char values, which letters outside ASCII can
// have.
char ScrapbookLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool ScrapbookSameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                               [](char x, char y) { return ScrapbookLower(x) == ScrapbookLower(y); });
}

// The picture's 16-bit pixels as opaque 0xAARRGGBB rows for the image writer.
bool ScrapbookPixels(cGZBuffer& picture, std::vector<uint32_t>& out) {
    const int32_t w = picture.Width(), h = picture.Height();
    // Pixel access (mode 64) maps the bits.
    if (w <= 0 || h <= 0 || !picture.Lock(64)) return false;
    const uint16_t* bits = picture.GetBits();
    // The pitch is in bytes and the pixels are 16 bits wide. A row may be longer than the picture,
    // so source rows step by pitch and output rows by width.
    const size_t pitch = static_cast<size_t>(picture.GetPitch()) / 2;
    const int32_t format = picture.GetPixelFormat().code;
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                0xFF000000u | BitmapColourOf16(format, bits[static_cast<size_t>(y) * pitch + static_cast<size_t>(x)]);
    picture.Unlock(64);
    return true;
}

std::string ScrapbookFolder(std::string folder) {
    // PathFor appends the file name directly and Load looks for the last '/', so both rely on this
    // form. An empty folder stays empty.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

ScrapbookPage::~ScrapbookPage() { SetPicture(nullptr); }

void ScrapbookPage::SetPicture(cGZBuffer* image) {
    // Counted before the old one is released, so that setting the same picture again cannot free
    // it.
    if (image != nullptr) image->AddRef();
    if (picture != nullptr) picture->Release();
    picture = image;
}

const std::string& ScrapbookPage::DefaultDescription() {
    static std::string text;
    // The fallback is never empty, so the string set is tried only once.
    if (text.empty()) {
        StringSet set;
        const char* found = tova::LoadUIStringSet(154, "UIText.iff", set, false) ? set.GetString(4) : nullptr;
        text = found != nullptr && *found != '\0' ? found : "No Description";
    }
    return text;
}

bool ScrapbookPage::ReadDescription(std::string& out) const {
    out.clear();
    std::string bytes;
    if (!platform::ReadWholeFile(textPath, bytes)) return false;
    // Text mode: CR LF on disk is one line feed in memory.
    for (const char c : bytes)
        if (c != '\r') out += c;
    return true;
}

bool ScrapbookPage::Load() {
    // Picture and text are dropped before the state is tested, so callers check for kOnDisk first.
    SetPicture(nullptr);
    description.clear();
    if (state != kOnDisk) return false;
    if (!ReadDescription(description)) return false;
    CodecImage image = LoadCodecImage(platform::ResolvePath(picturePath));
    if (image.alphaMask != nullptr) image.alphaMask->Release();
    // The state stays kOnDisk after a failure, so the next request tries again.
    if (image.image == nullptr) return false;
    // Takes over the loader's reference. Going through SetPicture would count a second one that
    // nobody releases.
    picture = image.image;
    state = kLoaded;
    return true;
}

bool ScrapbookPage::Save() {
    if (state != kChanged && state != kNew) return true;
    std::string text;
    // The reverse of ReadDescription, which drops every CR.
    for (const char c : description) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (!platform::SaveFileAtomically(textPath, text)) return false;
    // Only a new page writes its picture; a changed one rewrites its text alone, so the image is
    // not compressed again. A failed write keeps the state, and a later Save repeats it.
    if (state == kNew && picture != nullptr) {
        std::vector<uint32_t> pixels;
        const bool written =
            ScrapbookPixels(*picture, pixels) &&
            WriteCodecImage(picturePath, picture->Width(), picture->Height(), pixels.data(), nullptr,
                            std::clamp(quality, 0, 100), 0);
        if (!written) return false;
    }
    state = kLoaded;
    return true;
}

cScrapbook::cScrapbook(std::string stem) : mStem(std::move(stem)) {}

cScrapbook::~cScrapbook() {
    // Must come before SaveAll, which would otherwise write pages that are about to go.
    DiscardUnmarked();
    SaveAll();
}

bool cScrapbook::Save() {
    const bool saved = SaveAll();
    // The mark moves even if a page failed to save; that page keeps its state and is written again
    // by the next SaveAll.
    SetMark();
    return saved;
}

std::string cScrapbook::PathFor(const std::string& folder, int32_t number, const char* extension) const {
    char digits[16];
    // Four digits are a minimum: 7 becomes "0007", 12345 stays as it is.
    std::snprintf(digits, sizeof digits, "%04d", number);
    return folder + mStem + "_" + digits + extension;
}

void cScrapbook::SetCurrentPage(int32_t index) {
    // With three pages, 5 selects page 2; a negative index or an empty album gives 0.
    mnCurrent = mPages.empty() || index < 0 ? 0 : std::min(index, GetPageCount() - 1);
}

const ScrapbookPage* cScrapbook::PageAt(int32_t index) const {
    return index >= 0 && index < GetPageCount() ? mPages[static_cast<size_t>(index)].get() : nullptr;
}

bool cScrapbook::AddSnapshot(cGZBuffer* picture, int32_t quality) {
    auto page = std::make_unique<ScrapbookPage>();
    page->SetPicture(picture);
    page->quality = quality;
    page->description = ScrapbookPage::DefaultDescription();
    page->picturePath = PathFor(mPictureFolder, mnNextNumber, ".jpg");
    page->textPath = PathFor(mTextFolder, mnNextNumber, ".txt");
    page->number = mnNextNumber;
    page->state = ScrapbookPage::kNew;
    // Stays valid after the move below, since only the pointer changes hands and not the page.
    ScrapbookPage& added = *page;
    mPages.push_back(std::move(page));
    ++mnNextNumber;
    mnCurrent = GetPageCount() - 1;
    if (added.Save()) {
        // Set back to on disk so that Load accepts the page and shows the picture as the file
        // holds it. If only this reading fails, the page and its files stay although the result is
        // false.
        added.state = ScrapbookPage::kOnDisk;
        return added.Load();
    }
    // Nothing of the page stays: a text written before the picture failed goes too.
    platform::DeleteFile(added.textPath);
    // Destroys the page `added` refers to, so its text file had to be deleted first.
    mPages.pop_back();
    --mnNextNumber;
    mnCurrent = std::max(0, GetPageCount() - 1);
    return false;
}

void cScrapbook::SetPageDescription(const char* text) {
    if (mPages.empty() || text == nullptr) return;
    ScrapbookPage& page = *mPages[static_cast<size_t>(mnCurrent)];
    page.description = text;
    // A new page stays new, because Save writes the picture only in that state.
    if (page.state != ScrapbookPage::kNew) page.state = ScrapbookPage::kChanged;
}

cGZBuffer* cScrapbook::GetCurrentPicture() {
    if (mPages.empty()) return nullptr;
    ScrapbookPage& page = *mPages[static_cast<size_t>(mnCurrent)];
    // The returned picture still belongs to the page; no reference is added for the caller.
    if (page.state == ScrapbookPage::kOnDisk) page.Load();
    return page.picture;
}

const std::string* cScrapbook::GetCurrentDescription() {
    if (mPages.empty()) return nullptr;
    ScrapbookPage& page = *mPages[static_cast<size_t>(mnCurrent)];
    if (page.state == ScrapbookPage::kOnDisk) page.Load();
    return &page.description;
}

std::string cScrapbook::GetCurrentCaption() const {
    if (mPages.empty()) return {};
    const ScrapbookPage& page = *mPages[static_cast<size_t>(mnCurrent)];
    // In any other state memory holds the latest text, including edits not yet written.
    if (page.state != ScrapbookPage::kOnDisk) return page.description;
    std::string text;
    page.ReadDescription(text);
    return text;
}

const std::string* cScrapbook::GetCurrentPicturePath() const {
    return mPages.empty() ? nullptr : &mPages[static_cast<size_t>(mnCurrent)]->picturePath;
}

void cScrapbook::DeleteCurrentPage() {
    if (mnCurrent < 0 || mnCurrent >= GetPageCount()) return;
    const auto at = mPages.begin() + mnCurrent;
    // The paths live in the page, so the files go before the page is erased.
    platform::DeleteFile((*at)->picturePath);
    platform::DeleteFile((*at)->textPath);
    mPages.erase(at);
    // Deleting the last page in the list selects the one before it. Deleting the only page leaves
    // -1, which the check at the top catches; the other users test for an empty album first.
    if (mnCurrent >= GetPageCount()) mnCurrent = GetPageCount() - 1;
}

bool cScrapbook::SaveAll() {
    bool all = true;
    // Save stands left of the && so that one failure does not keep the later pages from being
    // written.
    for (auto& page : mPages) all = page->Save() && all;
    return all;
}

int32_t cScrapbook::ParsePageNumber(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0) return -1;
    size_t start = dot;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(path[start - 1]))) --start;
    // Digits are collected backward from the dot: "A_0042.jpg" gives "0042", then 42. The zero
    // stripping below leaves one digit, so "0000" is page 0.
    if (start == dot) return -1;
    // Leading zeros aside, more than seven digits is past the largest page.
    while (start + 1 < dot && path[start] == '0') ++start;
    // Seven digits also keep stoi within range.
    if (dot - start > 7) return -1;
    return std::stoi(path.substr(start, dot - start));
}

int32_t cScrapbook::PageNumberOf(const std::string& name, const std::string& stem, const std::string& extension) {
    const std::string head = stem + "_";
    // Demands at least one digit: for stem "A", "A_.jpg" is refused and "A_1.jpg" passes.
    if (name.size() <= head.size() + 1 + extension.size()) return -1;
    if (!ScrapbookSameText(name.substr(0, head.size()), head)) return -1;
    const size_t dot = name.size() - extension.size() - 1;
    if (name[dot] != '.' || !ScrapbookSameText(name.substr(dot + 1), extension)) return -1;
    // Keeps out families whose stem begins like this one: for "Lee_1", the name "Lee_1_2_0003.jpg"
    // leaves "2_0003", which is not all digits.
    for (size_t i = head.size(); i < dot; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return ParsePageNumber(name);
}

void cScrapbook::Load(const std::string& pictureFolder, const std::string& textFolder) {
    mPages.clear();
    mPictureFolder = ScrapbookFolder(pictureFolder);
    mTextFolder = ScrapbookFolder(textFolder);
    std::map<int32_t, std::string> pictures;
    for (DirFileIterator it(mPictureFolder, "JPG"); !it.AtEnd(); it.Next()) {
        const std::string path = it.GetPath();
        const int32_t number = PageNumberOf(path.substr(path.rfind('/') + 1), mStem, "jpg");
        if (number < 0) continue;
        pictures[number] = path;
        // Counts pictures without a text as well, so a new snapshot never takes their file name.
        mnNextNumber = std::max(mnNextNumber, number + 1);
    }
    std::map<int32_t, std::string> texts;
    for (DirFileIterator it(mTextFolder, "TXT"); !it.AtEnd(); it.Next()) {
        const std::string path = it.GetPath();
        const int32_t number = PageNumberOf(path.substr(path.rfind('/') + 1), mStem, "txt");
        // A page needs both files; a text without its picture is left out.
        if (number >= 0 && pictures.count(number) != 0) texts[number] = path;
    }
    // In page order, whatever order the folder lists its files in.
    for (const auto& [number, text] : texts) {
        auto page = std::make_unique<ScrapbookPage>();
        page->picturePath = pictures[number];
        page->textPath = text;
        page->number = number;
        page->state = ScrapbookPage::kOnDisk;
        mPages.push_back(std::move(page));
    }
    mnCurrent = 0;
    // Everything found counts as kept. With 12 as the highest number the mark is 13, and the next
    // snapshot, numbered 13, is provisional.
    mnMark = mnNextNumber;
}

int32_t cScrapbook::SetMark() {
    mnMark = mnNextNumber;
    return mnMark;
}

void cScrapbook::DiscardUnmarked() {
    for (;;) {
        // The search starts over after each deletion, because erasing invalidates the iterator.
        const auto it = std::find_if(mPages.begin(), mPages.end(), [&](const auto& p) { return p->number >= mnMark; });
        if (it == mPages.end()) return;
        mnCurrent = static_cast<int32_t>(it - mPages.begin());
        DeleteCurrentPage();
    }
}

tova::FamilyAlbumMaker cScrapbook::Maker() {
    return [](const tova::Family& family, const std::string& folder) -> std::unique_ptr<tova::FamilyAlbum> {
        auto album = std::make_unique<cScrapbook>(tova::Neighborhood::FamilyFileStem(family));
        // A neighbourhood that never kept a picture has no album folder yet:
        // the game's camera and inset need one to write their pages into.
        if (!folder.empty() && !platform::DirectoryExists(folder)) platform::CreateDirectories(folder);
        // Pictures and texts share one folder, told apart by extension.
        album->Load(folder, folder);
        return album;
    };
}

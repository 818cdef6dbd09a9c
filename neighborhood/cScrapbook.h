// A family's photo album: an ordered list of pages, each a snapshot picture
// with a description, kept as a pair of files in the album folder,
// "<family stem>_<number, 4 digits or more>.jpg" and ".txt" (the text with
// CR LF line ends on disk, LF in memory). Pages found on disk are read only
// when first shown. The album saves with its family; snapshots taken after
// the family's last save go, files included, when the family goes unsaved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/FamilyAlbum.h"
#include "windows/iScrapbook.h"

class cGZBuffer;

class ScrapbookPage {
public:
    enum State : int32_t { kLoaded = 1, kOnDisk = 2, kChanged = 3, kNew = 4 };

    ScrapbookPage() = default;
    ~ScrapbookPage();
    ScrapbookPage(const ScrapbookPage&) = delete;
    ScrapbookPage& operator=(const ScrapbookPage&) = delete;

    // Reads a page that is on disk: true when text and picture were read.
    bool Load();
    // The description of a page on disk read from its text file alone (the
    // picture stays unread and the page on disk); false when unreadable.
    bool ReadDescription(std::string& out) const;
    // Writes a changed or new page; true for other states.
    bool Save();
    // Takes a counted reference (the previous picture is released).
    void SetPicture(cGZBuffer* picture);

    // The description a new page starts with.
    static const std::string& DefaultDescription();

    int32_t state = kNew;
    cGZBuffer* picture = nullptr;
    int32_t quality = -1;
    std::string description;
    std::string picturePath = "NoFilename.jpg";
    std::string textPath = "NoFilename.txt";
    int32_t number = 0;
};

class cScrapbook : public tova::FamilyAlbum, public windows::iScrapbook {
public:
    // Page numbers past this are refused: they come from file names.
    static constexpr int32_t kLargestPageNumber = 9999999;

    // `stem`: the family's file stem (its name made safe, "_", its number).
    explicit cScrapbook(std::string stem);
    // Snapshots past the mark go; the other pages' edits are written.
    ~cScrapbook() override;

    // Every page written, then the mark set: the family saves its album.
    bool Save() override;

    int32_t GetPageCount() const override { return static_cast<int32_t>(mPages.size()); }
    int32_t GetCurrentPage() const override { return mnCurrent; }
    void SetCurrentPage(int32_t index) override;
    // A new page for the picture (the album takes a reference); true when it
    // was written and read back. A page that cannot be written is dropped
    // and its number used again.
    bool AddSnapshot(cGZBuffer* picture, int32_t quality);
    void SetPageDescription(const char* text) override;
    // Null without pages; a page on disk is read first.
    cGZBuffer* GetCurrentPicture() override;
    const std::string* GetCurrentDescription() override;
    const std::string* GetCurrentPicturePath() const;
    // The current page's description without reading its picture: what a
    // page list needs of every page (empty without pages).
    std::string GetCurrentCaption() const;
    // Deletes the current page and its files.
    void DeleteCurrentPage() override;
    bool SaveAll() override;
    // The pages of this family found in the folders, by page number.
    void Load(const std::string& pictureFolder, const std::string& textFolder);
    int32_t SetMark();
    void DiscardUnmarked();

    int32_t GetNextPageNumber() const { return mnNextNumber; }
    int32_t GetMark() const { return mnMark; }
    const ScrapbookPage* PageAt(int32_t index) const;
    const std::string& Stem() const { return mStem; }

    // The decimal digits just before the last '.', -1 without them or past
    // kLargestPageNumber.
    static int32_t ParsePageNumber(const std::string& path);
    // The page number of a file name (no folder) that is this stem's page
    // with the extension (letter case of stem and extension ignored): stem,
    // "_", digits, ".", extension; -1 for any other name.
    static int32_t PageNumberOf(const std::string& name, const std::string& stem, const std::string& extension);
    // Makes albums for families on their "PhotoAlbum/" folder.
    static tova::FamilyAlbumMaker Maker();

private:
    std::string PathFor(const std::string& folder, int32_t number, const char* extension) const;

    std::vector<std::unique_ptr<ScrapbookPage>> mPages;
    int32_t mnCurrent = 0;
    std::string mStem;
    int32_t mnNextNumber = 0;
    std::string mPictureFolder;
    std::string mTextFolder;
    int32_t mnMark = 0;
};

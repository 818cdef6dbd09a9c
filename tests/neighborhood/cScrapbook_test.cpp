/*
 * Checks the snapshot album against real files in a scratch folder: which files become pages, when
 * a page is read, how edits, new snapshots and deletions reach the disk, and how page numbers come
 * out of file names. SetUp writes the files, Open loads an album for one name stem, and Numbers
 * reduces it to its page numbers for comparison. Where a change has to be proved on disk, a second
 * album is opened over the same folder. The last cases need no folder: an album that was never
 * loaded, and two parsers fed from tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "neighborhood/CodecImage.h"
#include "neighborhood/WebExportGather.h"
#include "neighborhood/cScrapbook.h"
#include "support/ScratchDir.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ReadBytes;
using tova_test::WriteBytes;

// A 4 x 2 picture file of one colour, written by the game's image writer.
void WriteScrapbookPicture(const fs::path& path, uint32_t colour) {
    // Eight pixels for 4 x 2, since the writer gets only a bare pointer. The top byte is set to
    // FF, so 0x00FF00 is stored as 0xFF00FF00.
    const std::vector<uint32_t> pixels(8, 0xFF000000u | colour);
    // A failure here returns from this helper alone; the calling case is marked failed but runs
    // on.
    ASSERT_TRUE(WriteCodecImage(path.string(), 4, 2, pixels.data(), nullptr, 90, 0));
}

// An album folder: two families whose names share a beginning ("Smith_1"
// and "Smith_12"), pages 3 and 7 of Smith_1 listed out of order, one in
// upper-case letters, a picture without its text, and a stray name.
class ScrapbookFolder : public ::testing::Test {
protected:
    // Smith_1 ends up with pages 3, 5 and 7 and with 12 as its highest number in use. The cases
    // below count on a next number of 13, so another Smith_1 file here would shift them.
    void SetUp() override {
        ASSERT_TRUE(mDir.Ok());
        Page("Smith_1_0007", "seven");
        Page("Smith_1_0003", "three\r\nlines");
        Page("Smith_12_0003", "other family");
        // Written without Page, which would add the extensions in lower case.
        WriteScrapbookPicture(mDir / "SMITH_1_0005.JPG", 0x00FF00);
        WriteBytes(mDir / "SMITH_1_0005.TXT", "five");
        WriteScrapbookPicture(mDir / "Smith_1_0012.jpg", 0x0000FF);
        WriteScrapbookPicture(mDir / "Smith_1_draft.jpg", 0x0000FF);
        // The stray picture has a text as well, so its name alone keeps it from being a page.
        WriteBytes(mDir / "Smith_1_draft.txt", "draft");
    }
    void Page(const std::string& name, const std::string& text) {
        WriteScrapbookPicture(mDir / (name + ".jpg"), 0xFF0000);
        WriteBytes(mDir / (name + ".txt"), text);
    }
    // Reads the folder as it is at the moment of the call, so opening again shows what was really
    // written.
    std::unique_ptr<cScrapbook> Open(const std::string& stem) {
        auto album = std::make_unique<cScrapbook>(stem);
        album->Load(mDir.Path().string(), mDir.Path().string());
        return album;
    }
    std::vector<int32_t> Numbers(const cScrapbook& album) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < album.GetPageCount(); ++i) out.push_back(album.PageAt(i)->number);
        return out;
    }
    // A picture as the snapshot makers hand it over.
    cGZBuffer* Snapshot() {
        // The file stays in the album folder but carries no family stem, so it makes no page. The
        // buffer comes back with a reference that the cases release.
        WriteScrapbookPicture(mDir / "snapshot.png", 0x336699);
        return LoadCodecImage((mDir / "snapshot.png").string()).image;
    }

    tova_test::ScratchDir mDir;
};

TEST_F(ScrapbookFolder, PagesLoadInPageOrderAndOnlyTheFamilysOwn) {
    std::unique_ptr<cScrapbook> album = Open("Smith_1");
    EXPECT_EQ(Numbers(*album), (std::vector<int32_t>{3, 5, 7}));
    // The picture without a text file makes no page but takes its number.
    EXPECT_EQ(album->GetNextPageNumber(), 13);
    // The mark starts at the next page number; Save moves it on, as the unsaved family below
    // shows.
    EXPECT_EQ(album->GetMark(), 13);
    std::unique_ptr<cScrapbook> other = Open("Smith_12");
    EXPECT_EQ(Numbers(*other), (std::vector<int32_t>{3}));
    EXPECT_EQ(other->GetNextPageNumber(), 4);
}

TEST_F(ScrapbookFolder, APageIsReadWhenFirstShownWithLineFeedsInMemory) {
    std::unique_ptr<cScrapbook> album = Open("Smith_1");
    EXPECT_EQ(album->PageAt(0)->state, ScrapbookPage::kOnDisk);
    // Asking for the text is what reads the page. A newly loaded album stands on its first page,
    // so no SetCurrentPage is needed.
    const std::string* text = album->GetCurrentDescription();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "three\nlines");
    EXPECT_EQ(album->PageAt(0)->state, ScrapbookPage::kLoaded);
    cGZBuffer* picture = album->GetCurrentPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 2);

    // An edit goes back to disk with CR LF line ends.
    album->SetPageDescription("first\nsecond");
    EXPECT_EQ(album->PageAt(0)->state, ScrapbookPage::kChanged);
    EXPECT_TRUE(album->SaveAll());
    EXPECT_EQ(ReadBytes(mDir / "Smith_1_0003.txt"), "first\r\nsecond");
    // Reading turns the CR LF back into one line feed, so saving and loading again adds no
    // characters.
    EXPECT_EQ(*Open("Smith_1")->GetCurrentDescription(), "first\nsecond");
}

TEST_F(ScrapbookFolder, TheWebPagesTakeEachCaptionAndPictureFileWithoutReadingAnyPicture) {
    auto album = Open("Smith_1");
    album->SetCurrentPage(2);
    // Not saved: the file still says "seven", so the third caption below has to come from memory.
    album->SetPageDescription("seven, edited");
    std::vector<WebAlbumPage> pages;
    GatherWebAlbum(*album, pages);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].caption, "three\nlines");
    EXPECT_EQ(pages[1].caption, "five");
    EXPECT_EQ(pages[2].caption, "seven, edited");
    EXPECT_EQ(fs::path(pages[0].picture).filename(), "Smith_1_0003.jpg");
    // The path keeps the letter case found on disk. One rebuilt from the stem "Smith_1" would not
    // open where file names are case-sensitive.
    EXPECT_EQ(fs::path(pages[1].picture).filename(), "SMITH_1_0005.JPG");
    // Decoding every picture only to name its file would hold the whole
    // album in memory: the pages stay on disk, unread.
    for (int32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(album->PageAt(p)->state, ScrapbookPage::kOnDisk) << p;
        EXPECT_EQ(album->PageAt(p)->picture, nullptr) << p;
    }
    // Shown afterwards, a page is read whole as before.
    album->SetCurrentPage(1);
    EXPECT_NE(album->GetCurrentPicture(), nullptr);
    EXPECT_EQ(*album->GetCurrentDescription(), "five");
}

TEST_F(ScrapbookFolder, TheNextSnapshotTakesTheNumberAfterTheHighest) {
    tova_test::ScratchDir only;
    for (const char* name : {"Lark_2_0003", "Lark_2_0007"}) {
        WriteScrapbookPicture(only / (std::string(name) + ".jpg"), 0xFF0000);
        WriteBytes(only / (std::string(name) + ".txt"), "page");
    }
    cScrapbook album("Lark_2");
    album.Load(only.Path().string(), only.Path().string());
    ASSERT_EQ(album.GetNextPageNumber(), 8);
    cGZBuffer* picture = Snapshot();
    ASSERT_NE(picture, nullptr);
    // Both files are written at once, and the new page becomes current, index 2 of three. It is
    // already in memory, hence kLoaded and not kOnDisk.
    EXPECT_TRUE(album.AddSnapshot(picture, 50));
    // AddSnapshot does not take over the caller's reference, whether it succeeds or fails.
    picture->Release();
    EXPECT_TRUE(fs::exists(only / "Lark_2_0008.jpg"));
    EXPECT_EQ(ReadBytes(only / "Lark_2_0008.txt"), ScrapbookPage::DefaultDescription());
    EXPECT_EQ(album.GetPageCount(), 3);
    EXPECT_EQ(album.GetCurrentPage(), 2);
    EXPECT_EQ(album.PageAt(2)->state, ScrapbookPage::kLoaded);
    EXPECT_EQ(album.GetNextPageNumber(), 9);
}

TEST_F(ScrapbookFolder, ASnapshotThatCannotBeWrittenLeavesNothingBehind) {
    std::unique_ptr<cScrapbook> album = std::make_unique<cScrapbook>("Smith_1");
    // A folder that does not exist gives an empty album whose next number is 0, and nowhere to
    // write.
    album->Load((mDir / "missing").string(), (mDir / "missing").string());
    cGZBuffer* picture = Snapshot();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(album->AddSnapshot(picture, 90));
    EXPECT_EQ(album->GetPageCount(), 0);
    EXPECT_EQ(album->GetNextPageNumber(), 0);

    // The text is written but the picture's place is taken by a folder.
    album = Open("Smith_1");
    fs::create_directory(mDir / "Smith_1_0013.jpg");
    EXPECT_FALSE(album->AddSnapshot(picture, 90));
    picture->Release();
    EXPECT_EQ(album->GetPageCount(), 3);
    // A failed snapshot does not use up its number: 13 is still the next one.
    EXPECT_EQ(album->GetNextPageNumber(), 13);
    // The album opened on index 0; after the failed attempt its last page is current.
    EXPECT_EQ(album->GetCurrentPage(), 2);
    EXPECT_FALSE(fs::exists(mDir / "Smith_1_0013.txt"));
}

TEST_F(ScrapbookFolder, DeletingAPageTakesOnlyItsOwnFiles) {
    std::unique_ptr<cScrapbook> album = Open("Smith_1");
    album->SetCurrentPage(0);
    album->DeleteCurrentPage();
    EXPECT_FALSE(fs::exists(mDir / "Smith_1_0003.jpg"));
    EXPECT_FALSE(fs::exists(mDir / "Smith_1_0003.txt"));
    EXPECT_TRUE(fs::exists(mDir / "Smith_12_0003.jpg"));
    EXPECT_TRUE(fs::exists(mDir / "Smith_12_0003.txt"));
    // Two pages are left, so 5 is cut down to the last index, 1. Deleting that page must move the
    // current index back to 0, or the second deletion below would find nothing.
    album->SetCurrentPage(5);
    EXPECT_EQ(album->GetCurrentPage(), 1);
    album->DeleteCurrentPage();
    album->DeleteCurrentPage();
    EXPECT_EQ(album->GetPageCount(), 0);
    EXPECT_EQ(album->GetCurrentPage(), -1);
    album->DeleteCurrentPage();
    EXPECT_EQ(Numbers(*Open("Smith_12")), (std::vector<int32_t>{3}));
}

TEST_F(ScrapbookFolder, SnapshotsSinceTheLastSaveGoWithAnUnsavedFamily) {
    cGZBuffer* picture = Snapshot();
    ASSERT_NE(picture, nullptr);
    {
        // The block ends the album before the files are checked, because its destructor removes
        // the pages from the mark onwards. Save raises the mark from 13 to 14, so page 13 stays
        // and page 14 goes.
        std::unique_ptr<cScrapbook> album = Open("Smith_1");
        ASSERT_TRUE(album->AddSnapshot(picture, 90));
        ASSERT_TRUE(album->Save());
        ASSERT_TRUE(album->AddSnapshot(picture, 90));
        EXPECT_EQ(album->GetMark(), 14);
    }
    picture->Release();
    EXPECT_TRUE(fs::exists(mDir / "Smith_1_0013.jpg"));
    EXPECT_FALSE(fs::exists(mDir / "Smith_1_0014.jpg"));
    EXPECT_FALSE(fs::exists(mDir / "Smith_1_0014.txt"));
    EXPECT_EQ(Numbers(*Open("Smith_1")), (std::vector<int32_t>{3, 5, 7, 13}));
}

TEST(Scrapbook, AnEmptyAlbumAnswersNothing) {
    cScrapbook album("Nobody_9");
    EXPECT_EQ(album.GetCurrentPicture(), nullptr);
    EXPECT_EQ(album.GetCurrentDescription(), nullptr);
    EXPECT_EQ(album.GetCurrentPicturePath(), nullptr);
    album.SetCurrentPage(5);
    // A never loaded album answers 0 here, while one emptied by deletion answers -1. Only the page
    // count tells reliably that there is no page.
    EXPECT_EQ(album.GetCurrentPage(), 0);
    album.SetPageDescription("text");
    EXPECT_EQ(album.GetPageCount(), 0);
    EXPECT_TRUE(album.SaveAll());
}

TEST(Scrapbook, PageNumbersComeFromTheDigitsBeforeTheExtension) {
    // The limit is on the value, not on the count of digits: 0000009999999 passes as 9999999,
    // while 10000000 gives -1. In a_12.x.jpg an x stands before the last dot, so the 12 is not
    // reached.
    const struct {
        const char* path;
        int32_t number;
    } cases[] = {
        {"PhotoAlbum/Smith_1_0003.jpg", 3}, {"a_12.txt", 12},        {"a_0000009999999.jpg", 9999999},
        {"a_10000000.jpg", -1},             {"a_99999999999.jpg", -1}, {"a_.jpg", -1},
        {"noextension", -1},                {"a_12.x.jpg", -1},        {"dir.3/file", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(cScrapbook::ParsePageNumber(c.path), c.number) << c.path;
}

TEST(Scrapbook, OnlyTheStemASeparatorAndDigitsNameAPage) {
    // Here the whole name must fit, with stem and extension compared regardless of case.
    // Smith_12_0003.jpg fails because a 2 follows "Smith_1" where the separator should be.
    const struct {
        const char* name;
        int32_t number;
    } cases[] = {
        {"Smith_1_0003.jpg", 3},  {"smith_1_0003.JPG", 3}, {"Smith_12_0003.jpg", -1}, {"Smith_1_x3.jpg", -1},
        {"Smith_1_.jpg", -1},     {"Smith_1_0003.txt", -1}, {"Smith_1_0003jpg", -1},   {"Smith_1", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(cScrapbook::PageNumberOf(c.name, "Smith_1", "jpg"), c.number) << c.name;
}

}  // namespace

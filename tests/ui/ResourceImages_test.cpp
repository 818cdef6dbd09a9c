// Pictures by resource id: the ".RT" script reader (headers, numeric ids,
// languages, problems, unclosed sentences), the location map's lookup, and
// loading by id through the codec, the bitmap loader and the buffer's own
// run-length loader with its fallback, under the image lock.
#include "ui/graphics/ResourceImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cRZCriticalSection.h"
#include "platform/PngFile.h"
#include "support/TempFolder.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/RTScript.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

// Handed to both the script reader and the fixture's picture loader. A sentence's language is
// measured against it: in the language test kThree = 3 is kept and kFour = 4 is dropped.
constexpr int32_t kCurrentLanguage = 3;

// Gives three bytes per pixel, row by row, with red taken from the column and green from the row,
// so that a swapped axis or channel shows up as a wrong colour. At 4 by 3 the largest values are 3
// * 40 = 120 and 2 * 60 = 120, well inside a byte.
std::vector<uint8_t> Pattern(int32_t width, int32_t height) {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            rgb.push_back(static_cast<uint8_t>(x * 40));
            rgb.push_back(static_cast<uint8_t>(y * 60));
            rgb.push_back(200);
        }
    return rgb;
}

// Each test gets its own folder and its own map. Read() fills the map from a script, and
// Location() or a load by id then looks there. Entries stay from one Read() to the next within a
// test.
class ResourceImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Image image;
        image.width = 4;
        image.height = 3;
        image.channels = 3;
        image.pixels = Pattern(4, 3);
        std::string error;
        // Comes before the picture is written, because that file goes into Panels.
        folder.Touch({"Panels/.keep", "Buttons/.keep"});
        ASSERT_TRUE(platform::WritePngFile(folder / "Panels/panel.png", image, &error)) << error;
    }
    // Writes the text as Test.RT and runs a new reader over it, adding to the shared map. The
    // answer is the first problem, or an empty string if there is none; the full list stays in
    // `problems` until the next call replaces it.
    std::string Read(const std::string& script) {
        folder.Write("Test.RT", script);
        RTScript reader(images.Map(), kCurrentLanguage);
        EXPECT_TRUE(reader.LoadScript(folder / "Test.RT"));
        problems = reader.Problems();
        return problems.empty() ? std::string() : problems.front();
    }
    // Turns a failed lookup into "none", so one comparison covers both outcomes. Language 0 asks
    // for the entry that serves every language.
    std::string Location(int32_t id, int32_t language) {
        std::string path;
        int32_t rle = 0;
        return images.Map().Lookup(id, language, path, rle) ? path : "none";
    }

    // Must stay declared above `images`: members are built in order of declaration, and the
    // initializer of `images` uses this folder's path.
    tova_test::TempFolder folder;
    std::vector<std::string> problems;
    // The slash is needed because a location is joined straight onto this prefix, as "UI/" and
    // "a.BMP" give "UI/a.BMP" in the loader test.
    cGZResourceImages images{folder.path() + "/", [] { return kCurrentLanguage; }};
};

TEST_F(ResourceImagesTest, SymbolFromAnIncludedHeaderLoadsThePicture) {
    folder.Write("ids.h", "// ids\nconst Sint32 kPanel = 1200;\nconst Sint32  kOther\t= 5 ;\n");
    // The loose text before the brace, the "\r\n" and the blanks round the tokens must all be
    // skipped. The header's uneven spacing must not matter either: kPanel still becomes 1200.
    Read("text between sentences\n{ INCLUDE, \"ids.h\" }\n{\r\n BITMAP, kPanel ,\"Panels/panel.png\"}\n");
    EXPECT_EQ(Location(1200, 0), "Panels/panel.png");
    cGZBuffer* buffer = nullptr;
    ASSERT_TRUE(images.LoadImageByResID(1200, buffer, 0));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Width(), 4);
    EXPECT_EQ(buffer->Height(), 3);
    EXPECT_EQ(buffer->GetResourceId(), 1200);
    buffer->Release();
    // `buffer` still holds the old address after its release, so the null check below proves that
    // a failed load clears the pointer.
    EXPECT_FALSE(images.LoadImageByResID(1201, buffer, 0));
    EXPECT_EQ(buffer, nullptr);
}

// A picture file's every pixel reaches the screen's layout with each of its
// channels packed as the layout packs it, in either 16-bit layout.
TEST_F(ResourceImagesTest, PicturesArriveInTheScreensLayoutPixelForPixel) {
    Read("{BITMAP, 1300, \"Panels/panel.png\"}");
    // The screen format is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const int32_t before = cGZBuffer::GetScreenFormat();
    for (const int32_t format : {int32_t{cGZBuffer::kFormat565}, int32_t{cGZBuffer::kFormat555}}) {
        // Set before the load, which converts the picture to the format in force at that moment.
        cGZBuffer::SetScreenFormat(format);
        cGZBuffer* buffer = nullptr;
        ASSERT_TRUE(images.LoadImageByResID(1300, buffer, 0));
        ASSERT_TRUE(buffer->Lock(64));
        const std::vector<uint8_t> rgb = Pattern(4, 3);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                const uint8_t* want = &rgb[static_cast<size_t>((y * 4 + x) * 3)];
                // The pitch is in bytes and a pixel takes two, so half of it is the step from row
                // to row. For x = 2, y = 1 the source offset is (1 * 4 + 2) * 3 = 18, which holds
                // 80, 60, 200.
                EXPECT_EQ(buffer->GetBits()[y * (buffer->GetPitch() / 2) + x],
                          cGZBuffer::MakeColorFor(format, want[0], want[1], want[2]))
                    << "format " << format << " at " << x << "," << y;
            }
        buffer->Unlock(64);
        buffer->Release();
    }
    cGZBuffer::SetScreenFormat(before);
}

TEST_F(ResourceImagesTest, NumericIdNeedsNoHeaderAndBitmapsLoad) {
    std::string error;
    // Six values for a picture of 3 by 2, since the writer takes its pixels as one flat array.
    const std::vector<uint32_t> pixels(6, 0xFF336699u);
    ASSERT_TRUE(WriteCodecImage(folder / "Buttons/ok.bmp", 3, 2, pixels.data(), &error)) << error;
    Read("{BITMAP, 77, \"Buttons/ok.bmp\"}");
    cGZBuffer* buffer = nullptr;
    ASSERT_TRUE(images.LoadImageByResID(77, buffer, 0));
    EXPECT_EQ(buffer->Width(), 3);
    EXPECT_EQ(buffer->GetResourceId(), 77);
    buffer->Release();
}

TEST_F(ResourceImagesTest, SentencesForOtherLanguagesAreDropped) {
    folder.Write("lang.h", "const Sint32 kThree = 3;\nconst Sint32 kFour = 4;\n");
    // Sentences may follow each other directly, and tokens need no quotes. With 3 as the current
    // language, both kFour sentences are dropped whether they come before or after a kThree one
    // for the same id.
    Read("{INCLUDE, lang.h}{BITMAP, 5, all.png}{BITMAP, 5, three.png, kThree}{BITMAP, 6, four.png, kFour}"
         "{BITMAP, 7, seven.png, kFour}{BITMAP, 7, seven3.png, kThree}");
    EXPECT_EQ(Location(5, kCurrentLanguage), "three.png");
    // A sentence without a language is stored under 0, beside the one for language 3 and not
    // replaced by it.
    EXPECT_EQ(Location(5, 0), "all.png");
    EXPECT_EQ(Location(5, 9), "all.png") << "falls back to every language";
    EXPECT_EQ(Location(6, 4), "none");
    // The three entries are id 5 for language 0, id 5 for language 3 and id 7 for language 3.
    EXPECT_EQ(images.Map().Size(), 3u);
}

TEST_F(ResourceImagesTest, ProblemsDropTheirSentenceAndReadingGoesOn) {
    struct Case {
        const char* script;
        const char* problem;
    };
    // Directives are matched by exact case, so "bitmap" is unknown. Id 0 counts as having no
    // value, just like a symbol that was never defined. The last case has nothing wrong in it, so
    // its first problem is the one that closes each of these scripts.
    const Case cases[] = {
        {"{}", "Sentance without directive token"},
        {"{PICTURE, 1, a.png}", "Unknown Directive in Sentance"},
        {"{bitmap, 1, a.png}", "Unknown Directive in Sentance"},
        {"{BITMAP}", "No ResID Token in Resource Sentance"},
        {"{BITMAP, kNothing, a.png}", "ResID:kNothing has no known value in Resource Sentance"},
        {"{BITMAP, 0, a.png}", "ResID:0 has no known value in Resource Sentance"},
        {"{BITMAP, 9}", "No Location String in Resource Sentance"},
        {"{BITMAP, 9, a.png, kWhere}", "Res Language:kWhere has no known value in Resource Sentance"},
        {"{INCLUDE}", "No Header Token found in Header Sentance"},
        {"{RLEBMP, 8, b.bmp}", "End of file in sentance"},
    };
    for (const Case& c : cases) {
        // The added sentence shows that reading goes on. The sentence's own problem has to come
        // first in the list, because Read() returns the front one.
        EXPECT_EQ(Read(std::string(c.script) + "{BITMAP, 12, after.png}"), c.problem) << c.script;
        EXPECT_EQ(Location(12, 0), "after.png") << c.script;
        // Reaching the end of the script is itself reported, even when every sentence was closed,
        // so this entry is last in each list.
        EXPECT_EQ(problems.back(), "End of file in sentance");
    }
    EXPECT_EQ(Read("{INCLUDE, \"missing.h\"}"),
              "Could not open header '" + folder.path() + "/missing.h' not found in Header Sentance");
    cGZResourceMap map;
    RTScript reader(map, 1);
    // A script that can't be opened makes the call fail and adds nothing to the map.
    EXPECT_FALSE(reader.LoadScript(folder / "none.RT"));
    EXPECT_EQ(map.Size(), 0u);
}

TEST_F(ResourceImagesTest, QuotedTokensKeepCommasAndAnUnclosedSentenceEndsTheScript) {
    // Inside quotes a comma and a line break belong to the token. Outside them the comma alone
    // parts tokens, so the third sentence splits into BITMAP, 22, "y.png {BITMAP", 23 and z.png.
    Read("{BITMAP, 20, \"a, b\nc.png\"}{BITMAP, 21, x.png} {BITMAP, 22, y.png {BITMAP, 23, z.png}");
    EXPECT_EQ(Location(20, 0), "a, b\nc.png");
    EXPECT_EQ(Location(21, 0), "x.png");
    // The third sentence runs to the fourth's '}', so "23" is its language.
    EXPECT_EQ(Location(22, 0), "none");
    // A plain number is accepted as an id but not as a language, so this sentence is dropped.
    EXPECT_EQ(problems.front(), "Res Language:23 has no known value in Resource Sentance");
    Read("{BITMAP, 30, x.png}{BITMAP, 31, y.png");
    EXPECT_EQ(Location(30, 0), "x.png");
    EXPECT_EQ(Location(31, 0), "none");
    // The unclosed sentence is dropped without a message of its own; the list is the same as for a
    // well-formed script.
    EXPECT_EQ(problems, std::vector<std::string>{"End of file in sentance"});
}

TEST_F(ResourceImagesTest, LocationsTooLongForAPathFailTheLookup) {
    // 259 characters is the longest location the lookup gives back; one more makes it fail.
    images.Map().Set(40, 0, {std::string(259, 'a'), false});
    images.Map().Set(41, 0, {std::string(260, 'a'), true});
    EXPECT_EQ(Location(40, 0).size(), 259u);
    EXPECT_EQ(Location(41, 0), "none");
}

TEST_F(ResourceImagesTest, LoadersByExtensionWithTheRunLengthFallback) {
    std::vector<std::string> calls;
    ResourceImageLoaders loaders;
    // Captured by reference, so changing it later switches the run-length loader from failing to
    // working without building a new set of loaders.
    bool bufferLoaderWorks = false;
    loaders.bufferFile = [&](cGZBuffer& buffer, const std::string& path) {
        calls.push_back("buffer " + path);
        return bufferLoaderWorks && buffer.Init(2, 2, cGZBuffer::kFormat565, 16, nullptr, 0, 0);
    };
    loaders.bitmapFile = [&](const std::string& path, int32_t mode) {
        calls.push_back("bitmap " + path + " " + std::to_string(mode));
        auto* buffer = new cGZBuffer;
        // A loader hands over a buffer that already carries a reference; whoever asked for the
        // picture releases it.
        buffer->AddRef();
        return buffer;
    };
    loaders.imageFile = [&](const std::string& path) {
        calls.push_back("image " + path);
        return static_cast<cGZBuffer*>(nullptr);
    };
    cGZResourceImages faked("UI/", [] { return 2; }, loaders);
    // The true flag marks a run-length picture, which sends it to the buffer's own loader first.
    // The upper-case ".BMP" still counts as a bitmap.
    faked.Map().Set(1, 0, {"a.BMP", true});
    faked.Map().Set(2, 0, {"b.bmp", false});
    faked.Map().Set(3, 0, {"c.jpg", false});
    faked.Map().Set(3, 2, {"c2.png", false});
    cGZBuffer* out = nullptr;
    ASSERT_TRUE(faked.LoadImageByResID(1, out, 7));
    EXPECT_EQ(out->GetResourceId(), 1);
    out->Release();
    // From here the run-length loader succeeds, so the second load of id 1 must not reach the
    // bitmap loader.
    bufferLoaderWorks = true;
    ASSERT_TRUE(faked.LoadImageByResID(1, out, 7));
    out->Release();
    ASSERT_TRUE(faked.LoadImageByResID(2, out, 5));
    out->Release();
    // The current language is 2, so c2.png is tried first. When that gives null, the entry for
    // language 0 is tried, and only after both fail does the load fail.
    EXPECT_FALSE(faked.LoadImageByResID(3, out, 0));
    EXPECT_EQ(out, nullptr);
    // The first load of id 1 makes two calls, the second load one, id 2 one and id 3 two. The mode
    // (7, then 5) reaches the bitmap loader unchanged.
    const std::vector<std::string> expected = {"buffer UI/a.BMP", "bitmap UI/a.BMP 7", "buffer UI/a.BMP",
                                               "bitmap UI/b.bmp 5", "image UI/c2.png", "image UI/c.jpg"};
    EXPECT_EQ(calls, expected);
}

TEST_F(ResourceImagesTest, GlobalLoadsNeedAnInstalledMapAndHoldTheImageLock) {
    // A non-null value that is never followed; it only shows that a failing load sets the pointer
    // to null.
    cGZBuffer* out = reinterpret_cast<cGZBuffer*>(this);
    EXPECT_FALSE(LoadImageByResID(1200, out, 0));
    EXPECT_EQ(out, nullptr);
    // Starts at -1 so that a loader that was never called can't be mistaken for one called without
    // the lock.
    int32_t heldDuringLoad = -1;
    ResourceImageLoaders loaders;
    loaders.resFile = [&](iResFile*, int32_t id, int32_t) {
        heldDuringLoad = GZImageLock().GetLockCount();
        if (id != 9) return static_cast<cGZBuffer*>(nullptr);
        auto* buffer = new cGZBuffer;
        buffer->AddRef();
        return buffer;
    };
    cGZResourceImages faked("UI/", nullptr, loaders);
    GZSetResourceImages(&faked);
    EXPECT_FALSE(LoadImageFromResFile(nullptr, 8, out, 0));
    EXPECT_EQ(heldDuringLoad, 1);
    ASSERT_TRUE(LoadImageFromResFile(nullptr, 9, out, 0));
    out->Release();
    // The lock is given back after the failed load as well as after the successful one.
    EXPECT_EQ(GZImageLock().GetLockCount(), 0);
    // The global pointer must be cleared before `faked` goes out of scope, or it would be left
    // dangling.
    GZSetResourceImages(nullptr);
}

TEST_F(ResourceImagesTest, EveryScriptOfTheFolderIsRead) {
    folder.Write("One.RT", "{BITMAP, 1, one.png}");
    folder.Write("two.rt", "{BITMAP, 2, two.png}");
    folder.Write("three.txt", "{BITMAP, 3, three.png}");
    // The extension matches in either case, so One.RT and two.rt count and three.txt does not. The
    // answer is the number of scripts.
    EXPECT_EQ(images.LoadScripts(), 2u);
    EXPECT_EQ(Location(1, 0), "one.png");
    EXPECT_EQ(Location(2, 0), "two.png");
    EXPECT_EQ(Location(3, 0), "none");
}

TEST(StarterInterfacePictures, LoadByTheirIds) {
    cGZResourceImages starter(std::string(TOVA_BIN_DIR) + "/../data/UIGraphics/", [] { return 1; });
    ASSERT_GE(starter.LoadScripts(), 1u);
    struct Case {
        int32_t id;
        int32_t width, height;
    };
    // These ids and sizes mirror the picture data that the test reads from disk, so a change there
    // has to be made here too.
    for (const Case& c : {Case{1200, 64, 40}, Case{1201, 48, 24}}) {
        cGZBuffer* buffer = nullptr;
        ASSERT_TRUE(starter.LoadImageByResID(c.id, buffer, 0)) << c.id;
        EXPECT_EQ(buffer->Width(), c.width) << c.id;
        EXPECT_EQ(buffer->Height(), c.height) << c.id;
        EXPECT_EQ(buffer->GetResourceId(), c.id);
        buffer->Release();
    }
    EXPECT_NE(starter.Map().Size(), 0u);
    // Reads the same folder under language 2, where id 1202 must not be found.
    cGZResourceImages french(std::string(TOVA_BIN_DIR) + "/../data/UIGraphics/", [] { return 2; });
    french.LoadScripts();
    cGZBuffer* buffer = nullptr;
    EXPECT_FALSE(french.LoadImageByResID(1202, buffer, 0)) << "the English-only picture";
}

}  // namespace

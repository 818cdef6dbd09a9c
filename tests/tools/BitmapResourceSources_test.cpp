/*
 * Checks the step that reads a .bitmaps text and writes its pictures and number lists into
 * resource files. A text is first parsed into a BitmapResourceSource, which catches bad lines, and
 * then written, which is where missing files and pictures come out. The fixture builds a scratch
 * content folder with one small PNG and an empty resource file under a data root, and makes that
 * folder the working one, because picture names are relative to it. The tests then reopen the
 * resource file and read back what was stored.
 */
#include "tools/contentc/BitmapResourceSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/PngFile.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "support/ScratchDir.h"

namespace {

class BitmapResourceSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Image image;
        image.width = 3;
        image.height = 2;
        image.channels = 4;
        // Six RGBA pixels, 3 x 2 x 4 = 24 bytes: red, green and blue in the first row and dark
        // grey in the second.
        image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255, 9, 9, 9, 255, 9, 9, 9, 255};
        // Pictures are named relative to the content folder, the working one.
        ASSERT_TRUE(platform::WritePngFile((dir.Path() / "face.png").string(), image));
        // The working folder belongs to the whole process, so the old one is kept for TearDown to
        // put back.
        before = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        std::filesystem::create_directories(dir.Path() / "root" / "UserData");
        IFFResFile2 file;
        // The file is made here because WriteBitmapResources does not create a missing one; it
        // fails, as the end of the next test shows.
        ASSERT_EQ(file.OpenWithFlags((dir.Path() / "root" / "UserData" / "P.iff").string(), iResFile::kOpenCreateMissing), 0);
        file.Close();
    }
    // Runs before the members are destroyed, so the process has left the scratch folder by the
    // time dir goes away.
    void TearDown() override { std::filesystem::current_path(before); }
    tova_test::ScratchDir dir;
    std::filesystem::path before;
    const std::string png = "face.png";
};

TEST_F(BitmapResourceSourcesTest, PicturesAndValuesJoinTheNamedFile) {
    BitmapResourceSource source;
    std::string error;
    // The file line names the target of the lines after it. The values line gives a type, an ID
    // and three numbers.
    ASSERT_TRUE(ParseBitmapResourceSource("p.bitmaps",
                                          "# portraits\nfile UserData/P.iff\nbitmap 2002 \"faces\" " + png +
                                              "\nvalues THMB 512 64 -48 0\n",
                                          source, error))
        << error;
    // Twice: the second run replaces what the first wrote.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(WriteBitmapResources(source, (dir.Path() / "root").string(), error)) << error;
    IFFResFile2 file;
    ASSERT_EQ(file.Open((dir.Path() / "root" / "UserData" / "P.iff").string()), 0);
    // Still one picture after two runs: the same type and ID is replaced, not added again.
    EXPECT_EQ(file.CountResources(TypeCode("BMP_")), 1);
    MemHandle picture = file.GetResource(TypeCode("BMP_"), 2002, nullptr);
    ASSERT_NE(picture, nullptr);
    std::string label;
    file.GetLabel(picture, label);
    EXPECT_EQ(label, "faces");
    const uint8_t* bytes = GetMemHandleData(picture);
    // Makes sure the header bytes read below are there. A BMP keeps its width at byte 18 and its
    // height at byte 22, lowest byte first, so small sizes can be read from one byte.
    ASSERT_GT(GetMemHandleSize(picture), 26);
    EXPECT_EQ(std::memcmp(bytes, "BM", 2), 0);
    EXPECT_EQ(bytes[18], 3);  // width
    EXPECT_EQ(bytes[22], 2);  // height
    file.ReleaseResource(picture);
    MemHandle values = file.GetResource(TypeCode("THMB"), 512, nullptr);
    ASSERT_NE(values, nullptr);
    // Three numbers of four bytes each.
    ASSERT_EQ(GetMemHandleSize(values), 12);
    int32_t read[3] = {};
    // Copied out instead of read through a cast pointer, which would need the resource bytes to be
    // aligned for int32_t.
    std::memcpy(read, GetMemHandleData(values), sizeof read);
    EXPECT_EQ(read[1], -48);
    file.ReleaseResource(values);
    file.Close();
}

TEST_F(BitmapResourceSourcesTest, BadLinesAreRefusedWithWhere) {
    const std::pair<const char*, const char*> cases[] = {
        {"bitmap 1 \"x\" a.png\n", "p.bitmaps:1: no file line before it"},
        {"file a.iff\nvalues TH 1 2\n", "p.bitmaps:2: values needs a four-letter TYPE and an ID"},
        {"file a.iff\nvalues THMB 1 99999999999\n", "p.bitmaps:2: value out of range"},
        {"file a.iff\nvalues THMB 1 2 x\n", "p.bitmaps:2: values are whole numbers"},
        {"file a.iff\nbitmap 70000 \"x\" a.png\n", "p.bitmaps:2: id out of range"},
        {"file a.iff\npicture 1\n", "p.bitmaps:2: unknown line \"picture\""},
        {"# nothing\n", "p.bitmaps:1: no file line"},
    };
    for (const auto& [text, message] : cases) {
        BitmapResourceSource source;
        std::string error;
        EXPECT_FALSE(ParseBitmapResourceSource("p.bitmaps", text, source, error)) << text;
        EXPECT_EQ(error, message);
    }
    BitmapResourceSource missing;
    std::string error;
    // Parsing succeeds although the file does not exist, since only writing opens it.
    ASSERT_TRUE(ParseBitmapResourceSource("p.bitmaps", "file UserData/None.iff\n", missing, error));
    EXPECT_FALSE(WriteBitmapResources(missing, (dir.Path() / "root").string(), error));
    EXPECT_EQ(error, "UserData/None.iff: cannot open it in the data root");
}

TEST_F(BitmapResourceSourcesTest, PicturesNamedInTheArtFolderAreReadFromIt) {
    // artgen's folder: the same picture under another name, so that only a
    // read from there can find it.
    const std::filesystem::path art = dir.Path() / "art";
    std::filesystem::create_directories(art / "Pictures");
    // The folder art/Pictures exists only under art, so the same name without %ART% finds nothing
    // in the content folder.
    std::filesystem::copy_file(dir.Path() / png, art / "Pictures" / "drawn.png");
    // The third case climbs out of the art folder to a picture that does exist, so its refusal is
    // about the name and not about a missing file. The last case expects only the start of the
    // message, up to the picture's name.
    const struct {
        const char* picture;
        bool withArt;
        const char* error;  // empty: written
    } cases[] = {
        {"%ART%/Pictures/drawn.png", true, ""},
        {"%ART%/Pictures/drawn.png", false, "%ART%/Pictures/drawn.png: names artgen's folder, but no --art folder was given"},
        {"%ART%/../face.png", true, "%ART%/../face.png: a picture source is named relative to the content folder"},
        {"Pictures/drawn.png", true, "Pictures/drawn.png: "},  // a plain name stays in the content folder
    };
    for (const auto& c : cases) {
        BitmapResourceSource source;
        std::string error;
        ASSERT_TRUE(ParseBitmapResourceSource("p.bitmaps", std::string("file UserData/P.iff\nbitmap 512 \"thumbnail\" ") +
                                                                 c.picture + "\n",
                                              source, error))
            << error;
        const bool written = WriteBitmapResources(source, (dir.Path() / "root").string(), error,
                                                  c.withArt ? art.string() : std::string());
        // An empty error text marks the case that must succeed.
        EXPECT_EQ(written, c.error[0] == 0) << c.picture << ": " << error;
        if (!written) EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    IFFResFile2 file;
    ASSERT_EQ(file.Open((dir.Path() / "root" / "UserData" / "P.iff").string()), 0);
    // Written by the first case. The three refused ones after it must leave the picture in the
    // file.
    MemHandle picture = file.GetResource(TypeCode("BMP_"), 512, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(GetMemHandleData(picture)[18], 3);  // the picture's width
    file.ReleaseResource(picture);
    file.Close();
}

}  // namespace

// The objects' catalogue pictures: read from the object's file when it
// keeps both at 74 x 37, otherwise drawn on the two frames; written back
// into the file only under "rebuild_catalog", with the report's counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../simulation/StarterContent.h"
#include "../ui/WinTestHarness.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/BitmapWriter.h"
#include "platform/File.h"
#include "resfile/IFFResFile2.h"
#include "shell/Catalog.h"
#include "shell/CatalogDialogPictures.h"
#include "shell/CatalogObjectPictures.h"
#include "shell/ProductPictures.h"
#include "support/ScratchDir.h"
#include "support/StarterGuids.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

using shell::CatalogObjectPictures;

// Each test gets its own data root in a scratch directory, compiled with the chair's model, so
// that a test may rewrite or delete the chair's file without touching another test. The two frames
// are the grounds on which missing pictures are drawn.
class ObjectPictures : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        const std::string sprites = std::string(TOVA_SOURCE_DIR) + "/content/Sprites/";
        const std::string models = std::string(TOVA_SOURCE_DIR) + "/content/Bake/";
        ASSERT_NO_FATAL_FAILURE(tova_test::CompileStarterContent(
            root, {models + "Chair.bake", sprites + "floors.sprite", sprites + "balloons.sprite"}));
        pictures = std::make_unique<shell::ProductPictures>(root);
        // The two grounds differ only in red, 255 against 200, so a picture's corner pixel tells
        // which of the frames it was drawn on.
        for (int i = 0; i < 2; ++i) {
            frames[i] = GZCreateScreenBuffer(74, 37);
            ASSERT_NE(frames[i], nullptr);
            frames[i]->Clear(frames[i]->MakeColor(i == 0 ? 255 : 200, 255, 255));
        }
        // The drawing only borrows the art and the frames through raw pointers. The fixture keeps
        // both alive until TearDown.
        drawing.art = pictures.get();
        drawing.frames = {frames[0], frames[1]};
    }
    void TearDown() override {
        // TearDown also runs when a fatal check ended SetUp early, so a frame may still be null
        // here. The frames and the art go before the base class tears down, the reverse of the
        // order in which they were made.
        for (cGZBuffer* frame : frames)
            if (frame != nullptr) frame->Release();
        pictures.reset();
        tova_test::WinTest::TearDown();
    }
    // The chair of a freshly read object folder (the folder lives with the fixture).
    tova::ObjectDefinition* Chair() {
        // Every call reads the data root again, so the definition reflects what the chair's file
        // holds now and not what an earlier test step saw. The older folders stay in the list,
        // which keeps definitions from earlier calls valid; holding them by pointer means that
        // growing the list does not move them.
        folders.push_back(std::make_unique<tova::ObjectFolder>());
        folders.back()->Init(root + "/");
        return folders.back()->FindByGUID(tova_test::kChair);
    }
    // Gives the top left pixel as the picture's ground colour. This holds as long as the drawn
    // object leaves that corner free.
    static uint16_t Corner(cGZBuffer& b) {
        EXPECT_TRUE(b.Lock(cGZBuffer::kLockPixelAccess));
        const uint16_t value = b.GetBits()[0];
        b.Unlock(cGZBuffer::kLockPixelAccess);
        return value;
    }
    static int32_t NotGround(cGZBuffer& b) {
        int32_t n = 0;
        // Corner locks and unlocks the buffer itself, so it is called before the lock below is
        // taken.
        const uint16_t ground = Corner(b);
        EXPECT_TRUE(b.Lock(cGZBuffer::kLockPixelAccess));
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x) n += b.GetBits()[y * (b.GetPitch() / 2) + x] != ground;
        // The pitch is in bytes and a pixel takes two, so the loop above steps by half the pitch
        // per row. A row can be longer in memory than the picture is wide, which is why the width
        // is not used for the step.
        b.Unlock(cGZBuffer::kLockPixelAccess);
        return n;
    }
    // The stored picture `which` of the chair's file, or null.
    cGZBuffer* Stored(int32_t which) {
        // Chair reads the folder afresh, so this sees what has reached the disk. A picture that is
        // returned belongs to the caller, who releases it.
        tova::ObjectDefinition* chair = Chair();
        const int32_t number = chair->GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogStringsId);
        return LoadBitmapResource(chair->GetOwnFile(), CatalogObjectPictures::PictureId(number, which), 0);
    }

    // The order of these members matters: root is initialised from dir, and members are destroyed
    // from the last to the first, so the folders go before the scratch directory does.
    tova_test::ScratchDir dir;
    std::string root = (dir / "data").string();
    std::unique_ptr<shell::ProductPictures> pictures;
    cGZBuffer* frames[2] = {};
    CatalogObjectPictures::Drawing drawing;
    std::vector<std::unique_ptr<tova::ObjectFolder>> folders;
};

TEST_F(ObjectPictures, MissingPicturesAreDrawnOnTheFramesAndStayInMemory) {
    tova::ObjectDefinition* chair = Chair();
    ASSERT_NE(chair, nullptr);
    ASSERT_TRUE(chair->HasMainOrMaster());
    CatalogObjectPictures made;
    // The last argument is the rebuild flag. When it is false, missing pictures are drawn but not
    // written to the file.
    made.Load(*chair, drawing, false);
    EXPECT_EQ(made.Loaded(), 0);
    EXPECT_EQ(made.Drawn(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        cGZBuffer* picture = made.Get(i);
        ASSERT_NE(picture, nullptr) << i;
        EXPECT_EQ(picture->Width(), 74);
        EXPECT_EQ(picture->Height(), 37);
        EXPECT_EQ(Corner(*picture), Corner(*frames[i])) << "drawn on frame " << i;
        // The picture has 74 x 37 = 2738 pixels; more than 100 off the ground shows that something
        // was really drawn and the result is not just a copy of the frame.
        EXPECT_GT(NotGround(*picture), 100) << "the chair on frame " << i;
    }
    EXPECT_TRUE(made.StoreFailure().empty());
    EXPECT_EQ(Stored(0), nullptr) << "the object's file is left alone";

    // Without frames nothing can be drawn.
    CatalogObjectPictures none;
    // The art is still given here and only the frames are missing, so the frames alone decide that
    // no picture is made.
    none.Load(*chair, CatalogObjectPictures::Drawing{pictures.get(), {}}, false);
    EXPECT_EQ(none.Get(0), nullptr);
    EXPECT_EQ(none.Drawn(), 0);
}

TEST_F(ObjectPictures, RebuildStoresThePicturesWhichLaterRunsRead) {
    CatalogObjectPictures rebuilt;
    rebuilt.Load(*Chair(), drawing, true);
    EXPECT_EQ(rebuilt.Drawn(), 2);
    EXPECT_TRUE(rebuilt.StoreFailure().empty()) << rebuilt.StoreFailure();
    for (int32_t i = 0; i < 2; ++i) {
        // The pictures are looked up through a newly read folder, so finding them proves that they
        // were written to the file and not merely kept by the rebuilt object.
        cGZBuffer* stored = Stored(i);
        ASSERT_NE(stored, nullptr) << i;
        EXPECT_EQ(stored->Width(), 74);
        stored->Release();
    }
    CatalogObjectPictures read;
    // Another fresh read of the same file, now without the flag: both pictures count as loaded and
    // the frames are not needed.
    read.Load(*Chair(), drawing, false);
    EXPECT_EQ(read.Loaded(), 2);
    EXPECT_EQ(read.Drawn(), 0);

    // Under rebuild even stored pictures are drawn anew.
    CatalogObjectPictures again;
    again.Load(*Chair(), drawing, true);
    EXPECT_EQ(again.Loaded(), 0);
    EXPECT_EQ(again.Drawn(), 2);
}

TEST_F(ObjectPictures, AStoredPictureOfAnotherSizeIsDrawnAgain) {
    tova::ObjectDefinition* chair = Chair();
    const int32_t number = chair->GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogStringsId);
    std::string path;
    // GetPath gives the path without its extension, so the extension is added before the file is
    // opened directly.
    chair->GetOwnFile()->GetPath(path);
    path += ".iff";
    {
        // Only the first picture gets the wrong size; the second is stored from a frame of the
        // proper 74 x 37. That shows that a single bad picture is enough to have both drawn again.
        cGZBuffer* small = GZCreateScreenBuffer(10, 10);
        ASSERT_NE(small, nullptr);
        small->Clear(0);
        IFFResFile2 file;
        ASSERT_EQ(file.Open(path), 0);
        for (int32_t i = 0; i < 2; ++i)
            ASSERT_EQ(StoreBitmapResource(file, CatalogObjectPictures::PictureId(number, i), "Catalog",
                                          i == 0 ? *small : *frames[1]),
                      0);
        // The file is closed before Chair reads the folder again below, so the new read finds both
        // stored pictures.
        file.Close();
        small->Release();
    }
    CatalogObjectPictures made;
    made.Load(*Chair(), drawing, false);
    EXPECT_EQ(made.Loaded(), 0) << "one of the two was 10 x 10: both are drawn";
    EXPECT_EQ(made.Drawn(), 2);
}

TEST_F(ObjectPictures, TheReportCountsEachEntrysPicturesAndNamesAFileThatTookNone) {
    tova::ObjectFolder folder;
    folder.Init(root + "/");
    shell::CatalogSources sources;
    sources.objects = &folder;
    sources.rebuild = true;
    sources.drawing = drawing;
    sources.reportPath = (dir / "catalogreport.txt").string();
    std::string chairFile;
    // The path is fetched while the file still exists. The folder has already read the definition,
    // so the chair remains an entry and can be drawn after its file is removed.
    folder.FindByGUID(tova_test::kChair)->GetOwnFile()->GetPath(chairFile);
    chairFile += ".iff";
    // The chair's file is gone by the time the pictures are stored.
    std::filesystem::remove(chairFile);
    shell::Catalog catalog;
    catalog.Build(sources);
    platform::File in;
    ASSERT_TRUE(in.Open(sources.reportPath, platform::File::kRead, platform::File::Disposition::kOpenExisting));
    std::string text;
    ASSERT_TRUE(in.ReadToEnd(text));
    const shell::Product* chair = catalog.FindEntry(folder.FindByGUID(tova_test::kChair));
    ASSERT_NE(chair, nullptr);
    const std::string name = chair->GetName();
    // The entry gets two lines in a row: both pictures could be drawn, hence generable = 2, and
    // the second line names the file that did not take them.
    EXPECT_NE(text.find(name + ": loaded = 0, generable = 2\n" + name + ": Could not add to resource file " +
                        chairFile + "\n"),
              std::string::npos)
        << text;
}

}  // namespace

namespace {

TEST_F(ObjectPictures, AnObjectsDialogShowsItsFirstCatalogPicture) {
    int32_t asked = 0;
    shell::CatalogDialogPictures dialogs(root, [&](int32_t id) -> cGZBuffer* {
        ++asked;
        // Only the ids 9000 and 9001 are answered, and they stand for frames 0 and 1. AddRef gives
        // the receiver a reference of its own, so the fixture's reference is still there for
        // TearDown to release.
        if (id != 9000 && id != 9001) return nullptr;
        frames[id - 9000]->AddRef();
        return frames[id - 9000];
    });
    tova::ObjectDefinition* chair = Chair();
    tova::DialogImagePtr image = dialogs.DefinitionPicture(*chair);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(asked, 2) << "both frames read once";
    EXPECT_EQ(image->width, 74);
    EXPECT_EQ(image->height, 37);
    cGZBuffer* pixels = shell::CatalogDialogPictures::PixelsOf(*image);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(Corner(*pixels), Corner(*frames[0])) << "the picture on the first frame";
    EXPECT_GT(NotGround(*pixels), 100);

    // The same definition again: the pictures made before, no frames read.
    tova::DialogImagePtr again = dialogs.DefinitionPicture(*chair);
    EXPECT_EQ(asked, 2);
    // The same buffer and not just an equal one: both images share the pixels of the picture that
    // was made first.
    EXPECT_EQ(shell::CatalogDialogPictures::PixelsOf(*again), pixels);

    // An image made elsewhere carries no pixels; dropping one leaves the other whole.
    const tova::DialogImage other{"other", 74, 37};
    EXPECT_EQ(shell::CatalogDialogPictures::PixelsOf(other), nullptr);
    // Dropping one of two images that share a buffer must not free the pixels, since the second
    // image still refers to them.
    image.reset();
    EXPECT_EQ(shell::CatalogDialogPictures::PixelsOf(*again), pixels) << "the other image keeps its pixels";
}

}  // namespace

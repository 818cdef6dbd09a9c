// The pictures a save writes into the lot's file show the lot by day at
// whatever hour the game is saved, and a save at night leaves the clock,
// the light and everything the lot goes on from as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaThumbnailProgram : public tova_test::TovaScriptTest {
protected:
    // The lot's two thumbnails (plain and with roofs) as the save wrote them.
    std::vector<std::vector<uint8_t>> Thumbnails() const {
        IFFResFile2 file;
        const std::string path = (DataRootInUse() / "UserData/Houses/House01.iff").string();
        EXPECT_EQ(file.Open(path), 0) << path;
        std::vector<std::vector<uint8_t>> pictures;
        for (const ResId id : {ResId{512}, ResId{513}}) {
            MemHandle h = file.GetResource(TypeCode("BMP_"), id, nullptr);
            EXPECT_NE(h, nullptr) << "thumbnail " << id;
            if (h == nullptr) continue;
            const uint8_t* data = GetMemHandleData(h);
            pictures.emplace_back(data, data + GetMemHandleSize(h));
            file.ReleaseResource(h);
        }
        file.Close();
        return pictures;
    }
    static std::string SaveAt(int hour) {
        return "console set_hour " + std::to_string(hour) +
               "\nticks 5\nprint clock\npress mode3\nticks 5\npress optsave\nticks 5\nprint clock\n";
    }
};

TEST_F(TovaThumbnailProgram, ThumbnailsSavedAtNightShowTheLotByDay) {
    std::vector<std::vector<uint8_t>> byHour[2];
    const int hours[2] = {12, 22};
    for (int i = 0; i < 2; ++i) {
        if (i > 0) ASSERT_NO_FATAL_FAILURE(UseOwnDataRoot());
        const tova_test::ProgramRun run = PlayScript(SaveAt(hours[i]), {"-house:1", "-freewill", "off"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> clock = LinesStartingWith(run.out, "state clock ");
        ASSERT_EQ(clock.size(), 2u) << run.out;
        EXPECT_EQ(clock[1], clock[0]) << "the save keeps the clock";
        EXPECT_NE(clock[0].find(" " + std::to_string(hours[i]) + ":"), std::string::npos) << clock[0];
        byHour[i] = Thumbnails();
        ASSERT_EQ(byHour[i].size(), 2u);
        ASSERT_GT(byHour[i][0].size(), 1078u);
    }
    EXPECT_TRUE(byHour[1][0] == byHour[0][0]) << "the night's thumbnail is the noon's";
    EXPECT_TRUE(byHour[1][1] == byHour[0][1]) << "and so is the one with roofs";
}

TEST_F(TovaThumbnailProgram, ASaveAtNightChangesNothingTheLotGoesOn) {
    std::string hashes[2];
    for (const bool save : {false, true}) {
        // As the day's save test: the lot settles first, both plays pass the
        // same frames in the same modes, then go on undrawn.
        const std::string script = std::string("console set_hour 22\nticks 200\npress mode3\nticks 5\n") +
                                   (save ? "press optsave\n" : "") + "ticks 5\npress mode2\nticks 5\nrun 3000\nprint hash\n";
        const tova_test::ProgramRun run = PlayScript(script, {"-house:1"});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> hash = LinesStartingWith(run.out, "state hash ");
        ASSERT_EQ(hash.size(), 1u) << run.out;
        hashes[save] = hash[0];
    }
    EXPECT_EQ(hashes[1], hashes[0]) << "the save at night changed how the lot went on";
}

}  // namespace

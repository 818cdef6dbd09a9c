// A lot file with damaged bytes inside its records, as a failing disk or a
// bad copy leaves it: the game refuses it with a box that names the file and
// what is wrong, keeps the damaged bytes aside, leaves nothing of the lot
// behind, and never restarts the lot's clock in silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

// Where the body of the chunk of a type and id starts and ends in the file.
std::pair<size_t, size_t> FindChunkBody(const std::string& bytes, const char* type, int id) {
  constexpr size_t kFileHeader = 64, kChunkHeader = 76;
  size_t at = kFileHeader;
  while (at + kChunkHeader <= bytes.size()) {
    const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
    const uint32_t size = b(4) << 24 | b(5) << 16 | b(6) << 8 | b(7);
    if (size < kChunkHeader) break;
    if (bytes.compare(at, 4, type) == 0 && static_cast<int>(b(8) << 8 | b(9)) == id)
      return {at + kChunkHeader, at + size};
    at += size;
  }
  return {0, 0};
}

class TovaDamagedLot : public tova_test::TovaScriptTest {
 protected:
  fs::path House() const { return DataRootInUse() / "UserData" / "Houses" / "House01.iff"; }
  fs::path Aside() const { return DataRootInUse() / "UserData" / "Houses" / "House01-damaged.iff"; }
};

// Records are a 12-byte header (swap byte, version, type) and a body. The
// clock record's body starts with the 32 simulator globals (hour, day, ...,
// minute at 5, month at 7, the lot's size at 23, the tutorial switch at 26),
// then the ticks run. The objects record's offsets are the starter lot's.
struct Flip {
  const char* chunk;
  size_t offset;
  uint8_t mask;
  std::string reason;  // the box's reason starts with it
};

constexpr size_t Global(int n) { return 12 + 2 * static_cast<size_t>(n); }

// The file's bytes with the flip made in its record.
std::string Flipped(const std::string& whole, const Flip& f) {
  const auto [begin, end] = FindChunkBody(whole, f.chunk, 1);
  EXPECT_LT(begin + f.offset, end) << f.chunk;
  std::string flipped = whole;
  if (begin + f.offset < end) flipped[begin + f.offset] = static_cast<char>(flipped[begin + f.offset] ^ f.mask);
  return flipped;
}

const std::vector<Flip> kFlips = {
    // The version's top byte: read by it, the lot's clock went back to a
    // new game's.
    {"VUXI", 7, 0xFF, "Its clock record's header is damaged (version -16777154)."},
    {"VUXI", 4, 0xFF, "Its clock record is of version 193, and this game reads versions up to 62."},
    {"VUXI", 0, 0xFF, "Its clock record is damaged: the hour reads "},
    {"VUXI", Global(0), 0x80, "Its clock record is damaged: the hour reads "},
    {"VUXI", Global(5) + 1, 0x01, "Its clock record is damaged: the minute reads "},
    {"VUXI", Global(7), 0x40, "Its clock record is damaged: the month reads "},
    {"VUXI", Global(23), 0xFF, "Its clock record is damaged: the lot is "},
    {"VUXI", Global(26), 0x10, "Its clock record is damaged: the tutorial switch reads 16, outside 0-1."},
    {"VUXI", Global(32) + 3, 0x80, "Its clock record is damaged: the clock has run -"},
    {"HOUS", 4, 0x01, "Its house record is of version 63, its clock record of version 62."},
    {"ObjM", 5, 0xFF, "Its objects record is of version 65342, its clock record of version 62."},
    {"ObjM", 0, 0xFF, "Its objects record does not read whole."},
    {"ObjM", 20, 0xFF, "Its object 35 names no type of its type table."},
    {"ObjM", 170, 0xFF, "Its object 36 (Picture Window - back) stands at (54,11), off the lot's 24 tiles."},
    {"ObjM", 230, 0xFF, "Its objects and its floor plan disagree: "},
    {"ObjM", 240, 0xFF, "Its object 35 (Picture Window - front) holds the id 28."},
};

TEST_F(TovaDamagedLot, AFlippedRecordIsRefusedWithItsReasonAndNothingOfTheLotStays) {
  const std::string whole = tova_test::ReadBytes(House());
  const std::string box = "box \"The lot could not be loaded. House01.iff: ";
  for (const Flip& f : kFlips) {
    SCOPED_TRACE(std::string(f.chunk) + " byte " + std::to_string(f.offset) + " ^ " + std::to_string(f.mask));
    const std::string flipped = Flipped(whole, f);
    tova_test::WriteBytes(House(), flipped);
    fs::remove(Aside());

    const ProgramRun run = PlayScript("print lot\nprint objects\nprint simticks\nprint nhood\n", {"-house:1"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> boxes = LinesStartingWith(run.out, "box ");
    ASSERT_EQ(boxes.size(), 1u) << run.out;
    EXPECT_EQ(boxes[0].rfind(box + f.reason, 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(" The damaged file is kept as House01-damaged.iff.\" \"Loading failed\""),
              std::string::npos)
        << boxes[0];
    // The neighbourhood shows, and nothing of the refused lot is left in it.
    EXPECT_NE(run.out.find("state lot 0\nstate objects 0\nstate simticks 0\nstate nhood mode 0\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(tova_test::ReadBytes(Aside()), flipped);
    EXPECT_EQ(tova_test::ReadBytes(House()), flipped);
  }
}

// Chosen on the neighbourhood screen, a lot refused for a damaged clock or
// damaged objects says the same, and the neighbourhood still answers: the
// whole lot chosen next opens.
TEST_F(TovaDamagedLot, AFlippedLotChosenOnTheNeighbourhoodTellsTheSameAndTheNextLotOpens) {
  const std::string whole = tova_test::ReadBytes(House());
  for (const Flip& f : {kFlips[0], kFlips[12]}) {
    SCOPED_TRACE(f.reason);
    const std::string flipped = Flipped(whole, f);
    tova_test::WriteBytes(House(), flipped);
    fs::remove(Aside());
    const ProgramRun chosen = PlayScript("press lot1\nticks 30\nprint lot\npress lot3\nticks 30\nprint lot\n");
    ASSERT_EQ(chosen.code, 0) << chosen.err;
    const std::string told = "box \"The lot could not be loaded. House01.iff: " + f.reason;
    bool shown = false;
    for (const std::string& line : LinesStartingWith(chosen.out, "box ")) shown |= line.rfind(told, 0) == 0;
    EXPECT_TRUE(shown) << chosen.out;
    EXPECT_NE(chosen.out.find("state lot 0\n"), std::string::npos) << chosen.out;
    EXPECT_NE(chosen.out.find("state lot 3\n"), std::string::npos) << chosen.out;
    EXPECT_EQ(tova_test::ReadBytes(Aside()), flipped);
  }
}

}  // namespace

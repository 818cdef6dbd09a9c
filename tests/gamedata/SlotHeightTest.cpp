// A slot's height is a float from 'SLOT' version 1 on and a whole number
// in version 0: a height no word holds, written in the oldest layout,
// stops at the nearest end (no number gives 0) instead of wrapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "gamedata/RecordBytes.h"
#include "gamedata/RecordIO.h"
#include "gamedata/SlotDescriptor.h"

namespace tova {
namespace {

std::vector<uint8_t> SlotRecordAt(int32_t version, float z) {
  ByteWriter w;
  w.U32(1);
  w.F32(1.5f);
  w.F32(2.5f);
  w.F32(z);
  w.I16(kSlotRouting);
  return ::tova::MakeRecord(version, kTypeSLOT, w.Take());
}

TEST(SlotHeight, AHeightNoWordHoldsIsWrittenAtTheNearestEnd) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float read;
    float written;
  } cases[] = {{1e9f, 32767}, {-1e9f, -32768}, {inf, 32767}, {-inf, -32768}, {nan, 0}, {-3.75f, -3}, {40000, 32767}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.read);
    SlotDescriptorVector slots;
    SimpleReconObject<SlotDescriptorVector> record(&slots, kTypeSLOT);
    ASSERT_EQ(ReadRecordBytes(record, SlotRecordAt(1, c.read)), 0);
    ASSERT_EQ(slots.items.size(), 1u);
    const std::vector<uint8_t> oldest = WriteRecordBytes(record, 0);
    SlotDescriptorVector again;
    SimpleReconObject<SlotDescriptorVector> reread(&again, kTypeSLOT);
    ASSERT_EQ(ReadRecordBytes(reread, oldest), 0);
    ASSERT_EQ(again.items.size(), 1u);
    EXPECT_EQ(again.items[0].z, c.written);
    EXPECT_EQ(again.items[0].x, 1.5f);
    EXPECT_EQ(again.items[0].type, kSlotRouting);
  }
}

}  // namespace
}  // namespace tova

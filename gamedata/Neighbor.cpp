/*
 * Moves a neighbour's record to and from the chunk stream, and its kept data words to and from a
 * live person. KeptFromVersion is the one table both copy directions follow, and
 * personDataVersion, read with the record or set by a copy from a live person, decides how much
 * goes back.
 */
#include "gamedata/Neighbor.h"

#include "resfile/ReconStream.h"

namespace tova {

int32_t Neighbor::KeptFromVersion(int32_t index) {
  if ((index >= 2 && index <= 7) || (index >= 9 && index <= 18) || (index >= 46 && index <= 55) || index == 58 ||
      index == 60 || index == 61)
    return 1;
  if (index == 56 || index == 57 || index == 63) return 2;
  if (index == 65) return 3;
  if (index == 67 || index == 68) return 4;
  if (index == 69) return 5;
  return 0;
}

// Data at version 2 gives back words 56, 57 and 63 besides those of version 1; word 65, which
// needs 3, keeps the live value, as do words not kept.
void Neighbor::CopyPersonDataTo(int16_t* live) const {
  for (int32_t i = 0; i < kPersonDataCount; ++i) {
    const int32_t from = KeptFromVersion(i);
    if (from != 0 && personDataVersion >= from) live[i] = personData[i];
  }
}

void Neighbor::CopyPersonDataFrom(const int16_t* live) {
  for (int32_t i = 0; i < kPersonDataCount; ++i) {
    if (KeptFromVersion(i) != 0) personData[i] = live[i];
  }
  personDataVersion = kPersonDataVersion;
}

void Neighbor::Reconstitute(ReconStream& s, int32_t chunkVersion) {
  // Starting at 0 when reading makes a chunk before version 30 skip the versioned part and go
  // straight to id, GUID and relationships.
  int32_t r = s.IsReading() ? 0 : kRecordVersion;
  if (chunkVersion >= kFirstVersionedChunk) {
    s.SerializeLongs(&r, 1);
    // A newer game's person is not read as an older one's: the whole
    // record is refused, naming him by his slot.
    if (s.IsReading() && r > kRecordVersion) {
      recordVersion_ = r;
      s.Fail();
      return;
    }
    if (r > 1) {
      s.SerializeFixedString(name);
      s.SerializeLongs(&stamp, 1);
    }
    if (r > 0) {
      s.SerializeLongs(&personDataVersion, 1);
      if (s.IsReading() && personDataVersion > kPersonDataVersion) {
        recordVersion_ = r;
        s.Fail();
        return;
      }
      if (personDataVersion != 0) {
        if (r >= 3) {
          s.SerializeShorts(personData, kPersonDataCount);
        } else {
          // Older records kept 64 words and one more that nothing reads.
          s.SerializeShorts(personData, 64);
          int16_t dropped = 0;
          s.SerializeShorts(&dropped, 1);
        }
      }
    }
  }
  if (s.IsReading()) {
    recordVersion_ = r;
    if (r < 2) name.Clear();
  }
  s.SerializeShorts(&id, 1);
  s.SerializeLongs(&guid, 1);
  relationships.Reconstitute(s, chunkVersion);
}

}  // namespace tova

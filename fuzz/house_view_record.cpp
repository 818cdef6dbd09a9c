// The view's 'HOUS' record read from arbitrary bytes at each version the
// house files carry: the reader refuses or accepts, and what a view takes
// over from an accepted record keeps zoom, rotation and level in range and
// never a roof texture naming a folder.
//
// The first byte picks the version (8, 28, 41, 48, 49 or 62); the rest is
// the record's body after its 12-byte header.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "houseview/HouseViewState.h"
#include "houseview/HouseViewer.h"
#include "resfile/MemHandle.h"
#include "resfile/ReconObject.h"
#include "resfile/TypeCode.h"
#include "world/cFixedWorld.h"

namespace {

struct HouseViewRecordFuzzView {
  cFixedWorld world{16};
  tova::HouseViewer viewer;
  HouseViewRecordFuzzView() {
    tova::HouseViewerParts parts;
    parts.world = &world;
    viewer.Init(parts, 64, 48);
    viewer.SetRoofDeviceUsable(false);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kVersions[] = {8, 28, 41, 48, 49, 62};
  if (size < 1 || size > 4096) return 0;
  const int32_t version = kVersions[data[0] % 6];
  MemHandle h = NewMemHandle(static_cast<int32_t>(size - 1 + kReconHeaderSize));
  if (h == nullptr) return 0;
  uint8_t* bytes = GetMemHandleData(h);
  std::memset(bytes, 0, kReconHeaderSize);
  const uint32_t type = TypeCode("HOUS");
  for (int k = 0; k < 4; ++k) {
    bytes[4 + k] = static_cast<uint8_t>(static_cast<uint32_t>(version) >> (8 * k));
    bytes[8 + k] = static_cast<uint8_t>(type >> (8 * k));
  }
  std::memcpy(bytes + kReconHeaderSize, data + 1, size - 1);
  tova::HouseViewRecord record;
  SimpleReconObject<tova::HouseViewRecord> recon(&record, type);
  int32_t read = 0;
  const int status = ReconObject::ReadFromHandle(recon, h, &read);
  DisposeMemHandle(h);
  if (status != 0) return 0;
  static HouseViewRecordFuzzView* view = new HouseViewRecordFuzzView;
  view->viewer.ApplyViewRecord(record, read);
  const tova::HouseViewer& v = view->viewer;
  if (v.GetZoom() < 1 || v.GetZoom() > 3 || v.GetRotation() < 0 || v.GetRotation() > 3 || v.GetLevel() < 1 ||
      v.GetLevel() > 2 || v.GetRoofVisible())
    std::abort();
  if (v.GetWallsDown() && v.GetCutaway()) std::abort();
  return 0;
}

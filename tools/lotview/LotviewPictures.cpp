/*
 * Writes the pictures that can be taken of a loaded lot: a single web picture, a set of thumbnails
 * stored in a copy of the lot file, and a run of photographs by the stalker camera. All three draw
 * through the scene's viewer and return 0 or 1 as an exit code, with the reason on stderr. The
 * thumbnails are read back from the closed file, so the printed sizes are those stored. The camera
 * run advances the manual clock, the lot and the viewer together in fixed steps.
 */
#include "LotviewPictures.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "houseview/HouseStalkerView.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "houseview/cStalkerCam.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "world/HeadlessLot.h"
#include "world/LotHouseParts.h"
#include "world/cFixedWorld.h"

namespace lotview {

namespace {

constexpr int kStalkerStepMs = 100;

// Puts the number together byte by byte, lowest first, whatever the machine's own order: 80 02 00
// 00 in hex is 640. The shifts are done unsigned so that a high top byte does not overflow a
// signed int.
int32_t LotviewLittle32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24));
}

// The bytes of a resource, or none.
bool LotviewResource(IFFResFile2& file, ResType type, ResId id, std::vector<uint8_t>& out) {
  MemHandle h = file.GetResource(type, id, nullptr);
  if (h == nullptr) return false;
  const uint8_t* data = GetMemHandleData(h);
  // The bytes are copied out before the resource is released, so the caller's vector does not
  // depend on the handle or on the file staying open.
  out.assign(data, data + GetMemHandleSize(h));
  file.ReleaseResource(h);
  return true;
}

}  // namespace

int WriteWebPicture(tova::LotViewScene& scene, int level, const std::string& out) {
  std::string error;
  if (!scene.Viewer().RenderWebPicture(out, level, &error)) {
    std::fprintf(stderr, "lotview: web picture: %s\n", error.c_str());
    return 1;
  }
  std::printf("web 432x288 -> %s\n", out.c_str());
  return 0;
}

// The thumbnails go into a copy, so the lot file itself is not changed. An earlier file at out is
// deleted first. When a later step fails, the copy is left where it is.
int WriteThumbnailCopy(tova::LotViewScene& scene, const std::string& lotFile, const std::string& out) {
  platform::DeleteFile(out);
  if (!platform::CopyFile(lotFile, out, true)) {
    std::fprintf(stderr, "lotview: cannot copy %s to %s\n", lotFile.c_str(), out.c_str());
    return 1;
  }
  {
    IFFResFile2 file;
    if (file.Open(out) != 0) {
      std::fprintf(stderr, "lotview: cannot open %s\n", out.c_str());
      return 1;
    }
    const int32_t status = scene.Viewer().WriteThumbnails(file, tova::HouseViewer::kThumbnailBase);
    // Closing comes before the status check so that the file is closed on failure too, and before
    // the second open below, which has to see the finished file.
    file.Close();
    if (status != 0) {
      std::fprintf(stderr, "lotview: the thumbnails were not written (%d)\n", status);
      return 1;
    }
  }
  // What the file holds now, read back.
  IFFResFile2 file;
  if (file.Open(out) != 0) {
    std::fprintf(stderr, "lotview: cannot open %s\n", out.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  // Ids are tried upwards from the base until one is missing, so the count need not be known here.
  // In a BMP the width is at byte 18 and the height at byte 22, four bytes each, hence the need
  // for 26 bytes.
  for (ResId id = tova::HouseViewer::kThumbnailBase; LotviewResource(file, TypeCode("BMP_"), id, bytes); ++id) {
    if (bytes.size() < 26) break;
    std::printf("thumbnail %d %dx%d\n", static_cast<int>(id), LotviewLittle32(&bytes[18]), LotviewLittle32(&bytes[22]));
  }
  // The record is five 32-bit numbers, so any size but 20 is refused before they are read.
  if (!LotviewResource(file, TypeCode("THMB"), tova::HouseViewer::kThumbnailBase, bytes) || bytes.size() != 20) {
    std::fprintf(stderr, "lotview: no THMB record\n");
    return 1;
  }
  std::printf("THMB %d %d %d %d %d\n", LotviewLittle32(&bytes[0]), LotviewLittle32(&bytes[4]),
              LotviewLittle32(&bytes[8]), LotviewLittle32(&bytes[12]), LotviewLittle32(&bytes[16]));
  return 0;
}

int RunStalker(tova::HeadlessLot& lot, tova::LotViewScene& scene, int seconds, const std::string& folder) {
  tova::HouseViewer& viewer = scene.Viewer();
  platform::CreateDirectories(folder);
  // From here the clock is moved by the loop's own steps instead of real time, so slow drawing
  // does not change when pictures fall due. Both ways out after this switch it back.
  platform::SetManualClock(true);
  tova::ObjectModule& module = lot.Module();
  tova::HouseStalkerView view(viewer, &module);
  tova::cStalkerCam camera(view, lot.Root() + "/GameData/stalk.ini");
  // The first person in the object list is followed. On a lot without people the camera watches
  // the middle tile, (32,32) on a lot of 64.
  const tova::cXObject* person = nullptr;
  for (tova::cXObject* o = module.FirstObject(); o != nullptr && person == nullptr; o = o->GetNext())
    if (o->IsPerson()) person = o;
  if (person != nullptr) {
    camera.Follow(person->GetId());
  } else {
    const cFixedWorld& world = lot.Parts().GetWorld();
    camera.Watch(TileLocation::At(world.GetSize() / 2, world.GetSize() / 2, 1));
  }
  int written = 0;
  // Each second is ten steps. Time moves first, then the lot, then the drawing, so the camera is
  // asked only once the view shows the current moment.
  for (int elapsed = 0; elapsed < seconds * 1000; elapsed += kStalkerStepMs) {
    platform::AdvanceManualClock(kStalkerStepMs);
    lot.Tick();
    viewer.Draw();
    if (!camera.IsDue()) continue;
    const std::string file = folder + "/stalk-" + std::to_string(written) + ".jpg";
    camera.SetFileName(file);
    if (!camera.TakePicture()) {
      std::fprintf(stderr, "lotview: stalker: %s\n", camera.GetLastError().c_str());
      platform::SetManualClock(false);
      return 1;
    }
    std::printf("stalker picture %d -> %s\n", written, file.c_str());
    // Only pictures really taken are counted, so the file numbers run from 0 without gaps.
    ++written;
  }
  platform::SetManualClock(false);
  return 0;
}

}  // namespace lotview

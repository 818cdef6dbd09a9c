// lotview --data ROOT --lot N [--zoom 1|2|3] [--rotation 0-3] [--level 1|2]
//   [--person X,Y] [--walls up|cutaway|down|roof] [--center X,Y] [--frames K]
//   [--scroll DX,DY] [--skill NAME] [--facing D] [--offset DX,DY]
//   [--shadows on|off] --out OUT.png
// Loads lot N headless and draws frames of the house viewer on an 800x600
// 565 picture with depth, centred on the lot or on the tile (X, Y) of
// --center. The person --person places is the selected one, whose room
// the cutaway cuts; --skill plays a skill of the character library on it
// from the first frame, --facing turns it to direction D (0-7) and
// --offset moves its body by DX, DY sixteenths of a tile from the tile's
// centre (onto a seat or a bed, as a routing slot would). With --frames K each frame
// after the first is preceded by a simulator tick and a scroll by (DX, DY);
// frames 0 and K-1 are written as OUT-0.png and OUT-<K-1>.png. --shadows
// switches the floor shadows under the objects (on as in the game).
// lotview --data ROOT --lot N --web OUT.png | --thumbs OUT.iff |
//   --stalk SECONDS --out DIR: the web picture, a copy of the house file
// with its thumbnails, or the stalker camera's pictures.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "LotviewPictures.h"
#include "character/CharacterLibrary.h"
#include "houseview/HouseViewPeople.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingRig.h"
#include "houseview/LightingSettings.h"
#include "houseview/LotViewScene.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/cXPerson.h"
#include "platform/PngFile.h"
#include "ui/graphics/cGZBuffer.h"
#include "world/HeadlessLot.h"
#include "platform/ProgramHelp.h"

namespace {

constexpr int32_t kLotviewWidth = 800, kLotviewHeight = 600;

// "A,B" of two whole numbers that fit; anything else is no pair.
bool LotviewPair(const char* text, int32_t& a, int32_t& b) {
  long long values[2] = {};
  const char* at = text;
  for (int i = 0; i < 2; ++i) {
    char* end = nullptr;
    errno = 0;
    values[i] = std::strtoll(at, &end, 10);
    if (end == at || errno != 0 || values[i] < INT32_MIN || values[i] > INT32_MAX) return false;
    at = end;
    if (i == 0 && *at++ != ',') return false;
  }
  if (*at != '\0') return false;
  a = static_cast<int32_t>(values[0]);
  b = static_cast<int32_t>(values[1]);
  return true;
}

bool LotviewWrite(const tova::HouseViewer& viewer, const std::string& out) {
  platform::Image image;
  image.width = viewer.Width();
  image.height = viewer.Height();
  image.channels = 3;
  image.pixels.reserve(viewer.Picture().size() * 3);
  for (uint16_t p : viewer.Picture()) {
    uint8_t r, g, b;
    cGZBuffer::SplitColorFor(cGZBuffer::kFormat565, p, r, g, b);
    image.pixels.insert(image.pixels.end(), {r, g, b});
  }
  std::string error;
  if (!platform::WritePngFile(out, image, &error, platform::Whose::kUserNamed)) {
    std::fprintf(stderr, "lotview: %s\n", error.c_str());
    return false;
  }
  return true;
}

std::string LotviewFrameName(const std::string& out, int32_t frame) {
  const size_t dot = out.rfind('.');
  const size_t slash = out.rfind('/');
  const std::string suffix = "-" + std::to_string(frame);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return out + suffix;
  return out.substr(0, dot) + suffix + out.substr(dot);
}

constexpr const char* kLotviewUsageText =
    "usage: lotview --data ROOT --lot N [--zoom 1|2|3] [--rotation 0-3] [--level 1|2] [--person X,Y] "
    "[--walls up|cutaway|down|roof] [--center X,Y] [--frames K] [--scroll DX,DY]\n"
    "               [--skill NAME] [--facing 0-7] [--offset DX,DY] [--shadows on|off] --out OUT.png\n"
    "       lotview --data ROOT --lot N (--web OUT.png | --thumbs OUT.iff | --stalk SECONDS --out DIR)\n";

// The placed person's skill, direction and offset from its tile's centre.
bool LotviewPose(tova::cXPerson& person, tova::CharacterLibrary& library, const std::string& skill, int32_t facing,
                 int32_t ox, int32_t oy) {
  tova::PersonAnimator& animator = person.Animator();
  if (facing >= 0) person.SetData(tova::kDataDirection, static_cast<int16_t>(facing));
  animator.offset[0] = static_cast<float>(ox);
  animator.offset[1] = static_cast<float>(oy);
  if (skill.empty()) return true;
  const tova::iSkill* played = library.GetSkill(skill);
  if (played == nullptr || !animator.StartPractice(tova::PersonAnimator::kMainSlot, played, false)) {
    std::fprintf(stderr, "lotview: the skill \"%s\" cannot be played\n", skill.c_str());
    return false;
  }
  return true;
}

int LotviewUsage() {
  std::fputs(kLotviewUsageText, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (platform::AsksForHelp(argc, argv)) return platform::PrintHelp(kLotviewUsageText);
  std::string root, out;
  int32_t lot = -1, zoom = 2, rotation = 0, level = 1, frames = 1, px = -1, py = -1, dx = 0, dy = 0;
  bool person = false, centred = false;
  int32_t cx = 0, cy = 0;
  std::string walls = "up";
  std::string web, thumbs;
  int32_t stalk = -1;
  std::string skill;
  int32_t facing = -1, ox = 0, oy = 0;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return LotviewUsage();
    const char* key = argv[i];
    const char* value = argv[i + 1];
    if (std::strcmp(key, "--data") == 0) root = value;
    else if (std::strcmp(key, "--lot") == 0) lot = std::atoi(value);
    else if (std::strcmp(key, "--zoom") == 0) zoom = std::atoi(value);
    else if (std::strcmp(key, "--rotation") == 0) rotation = std::atoi(value);
    else if (std::strcmp(key, "--level") == 0) level = std::atoi(value);
    else if (std::strcmp(key, "--frames") == 0) frames = std::atoi(value);
    else if (std::strcmp(key, "--out") == 0) out = value;
    else if (std::strcmp(key, "--web") == 0) web = value;
    else if (std::strcmp(key, "--thumbs") == 0) thumbs = value;
    else if (std::strcmp(key, "--stalk") == 0) stalk = std::atoi(value);
    else if (std::strcmp(key, "--skill") == 0) skill = value;
    else if (std::strcmp(key, "--facing") == 0) {
      facing = std::atoi(value);
      if (facing < 0 || facing > 7) return LotviewUsage();
    } else if (std::strcmp(key, "--offset") == 0) {
      if (!LotviewPair(value, ox, oy)) return LotviewUsage();
    } else if (std::strcmp(key, "--person") == 0) {
      if (!LotviewPair(value, px, py)) return LotviewUsage();
      person = true;
    } else if (std::strcmp(key, "--center") == 0) {
      if (!LotviewPair(value, cx, cy)) return LotviewUsage();
      centred = true;
    } else if (std::strcmp(key, "--walls") == 0) {
      walls = value;
      if (walls != "up" && walls != "cutaway" && walls != "down" && walls != "roof") return LotviewUsage();
    } else if (std::strcmp(key, "--shadows") == 0) {
      if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) return LotviewUsage();
      tova::gObjectShadows = std::strcmp(value, "on") == 0 ? 1 : 0;
    } else if (std::strcmp(key, "--scroll") == 0) {
      if (!LotviewPair(value, dx, dy)) return LotviewUsage();
    } else {
      return LotviewUsage();
    }
  }
  const bool pictureForm = !web.empty() || !thumbs.empty() || stalk >= 0;
  if (root.empty() || (out.empty() && web.empty() && thumbs.empty()) || (stalk >= 0 && out.empty()) || lot < 0 || zoom < 1 || zoom > 3 || rotation < 0 || rotation > 3 || level < 1 ||
      level > 2 || frames < 1 || (!person && (!skill.empty() || facing >= 0 || ox || oy)))
    return LotviewUsage();

  // People get real bodies from the root's character library, made on the
  // people device they are drawn with; both outlive the lot.
  const std::string slashed = root.back() == '/' ? root : root + "/";
  tova::CharacterLibrary library;
  library.LoadDataRoot(slashed);
  tova::HouseViewPeople people(slashed, kLotviewWidth, kLotviewHeight);
  people.Serve(library);
  tova::HeadlessLot headless(root);
  // The rooms' lamps are lights of the people's rig.
  headless.GetHouse().SetLights(people.Rig());
  if (!headless.UseCharacterLibrary(library)) {
    std::fprintf(stderr, "lotview: no global file under %s\n", root.c_str());
    return 1;
  }
  char name[64];
  std::snprintf(name, sizeof name, "/UserData/Houses/House%02d.iff", lot);
  std::string error;
  if (!headless.Load(root + name, error)) {
    std::fprintf(stderr, "lotview: %s\n", error.c_str());
    return 1;
  }
  // A centre off the lot would draw a picture of nothing but grass.
  const int32_t size = headless.GetHouse().World().GetSize();
  if (centred && (cx < 0 || cy < 0 || cx >= size || cy >= size)) {
    std::fprintf(stderr, "lotview: the tile %d,%d is not on lot %d, whose tiles run from 0 to %d.\n", cx, cy, lot,
                 size - 1);
    return 1;
  }
  tova::cXPerson* placed = person ? headless.AddPerson(px, py, 1, error) : nullptr;
  if (person && placed == nullptr) {
    std::fprintf(stderr, "lotview: %s\n", error.c_str());
    return 1;
  }
  if (placed != nullptr) headless.Module().SetSelectedPerson(placed);
  if (placed != nullptr && !LotviewPose(*placed, library, skill, facing, ox, oy)) return 1;
  tova::LotViewScene scene;
  if (!scene.Open(headless, root + name, kLotviewWidth, kLotviewHeight, error)) {
    std::fprintf(stderr, "lotview: %s\n", error.c_str());
    return 1;
  }
  tova::HouseViewer& viewer = scene.Viewer();
  viewer.SetPeople(&people);
  // The selected person's head arrow stands still: the same picture every run.
  viewer.SetHeadArrowClock([]() -> uint32_t { return 0; });
  viewer.SetZoom(zoom, true);
  viewer.SetRotation(rotation, true);
  // A turn keeps the centre: the view starts on the lot's middle unless
  // --center names a tile.
  if (!centred) viewer.CenterOnLot();
  viewer.SetLevel(level, true);
  if (walls == "down") viewer.SetWallsDown(true);
  if (walls == "cutaway") viewer.SetCutaway(true);
  if (walls == "roof") {
    if (!viewer.SetUpRoofs()) {
      std::fprintf(stderr, "lotview: the roofs cannot be drawn here\n");
      return 1;
    }
    viewer.SetRoofVisible(true);
  }
  if (centred) {
    viewer.CenterOn(tova::TileLocation::At(cx, cy, level).GetCenterPoint(), level);
  }
  if (pictureForm) {
    if (!web.empty()) return lotview::WriteWebPicture(scene, level, web);
    if (!thumbs.empty()) return lotview::WriteThumbnailCopy(scene, root + name, thumbs);
    return lotview::RunStalker(headless, scene, stalk, out);
  }
  // A scroll that takes the view off the lot would draw grass alone.
  if (dx != 0 || dy != 0) {
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    viewer.GetScrollBounds(minX, maxX, minY, maxY);
    const int64_t steps = std::max(frames - 1, 1);
    const int64_t endX = viewer.ScrollX() + steps * dx, endY = viewer.ScrollY() + steps * dy;
    if (endX < minX || endX > maxX || endY < minY || endY > maxY) {
      std::fprintf(stderr,
                   "lotview: the scroll %d,%d, taken %lld time%s, takes the view off lot %d, which it may scroll by "
                   "%lld to %lld across and %lld to %lld down at zoom %d.\n",
                   dx, dy, static_cast<long long>(steps), steps == 1 ? "" : "s", lot, static_cast<long long>(minX) - viewer.ScrollX(),
                   static_cast<long long>(maxX) - viewer.ScrollX(), static_cast<long long>(minY) - viewer.ScrollY(),
                   static_cast<long long>(maxY) - viewer.ScrollY(), zoom);
      return 1;
    }
  }
  std::printf("lot %d zoom %d rotation %d level %d view %dx%d\n", lot, viewer.GetZoom(), viewer.GetRotation(),
              viewer.GetLevel(), kLotviewWidth, kLotviewHeight);
  for (int32_t i = 0; i < frames; ++i) {
    if (i > 0) {
      headless.Tick();
      viewer.ScrollBy(dx, dy);
    }
    viewer.Draw();
    if (frames == 1 || i == 0 || i == frames - 1) {
      const std::string file = frames == 1 ? out : LotviewFrameName(out, i);
      if (!LotviewWrite(viewer, file)) return 1;
      std::printf("frame %d dirty %lld -> %s\n", i, static_cast<long long>(viewer.LastDirtyPixels()), file.c_str());
    }
  }
  return 0;
}

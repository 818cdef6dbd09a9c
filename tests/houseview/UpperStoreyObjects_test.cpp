// The furniture of an upper storey stands on that storey's floor: viewed
// from the upper level, an object there shows over the floor it stands on,
// not hidden under it as if it stood a storey lower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata/ObjectDefinition.h"
#include "houseview/HouseViewer.h"
#include "houseview/LotViewScene.h"
#include "simulation/ObjectModule.h"
#include "simulation/StarterContent.h"
#include "simulation/cXObject.h"
#include "tests/houseview/HouseLotTest.h"
#include "tests/houseview/WallArt.h"
#include "world/cFixedWorld.h"

namespace {

using namespace tova;

class UpperStoreyObjects : public tova_test::HouseLotTest {
 protected:
  static void SetUpTestSuite() {
    MakeRoot();
    const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
    std::vector<std::string> sources = {content + "UserData/Houses/House03.lot", content + "Sprites/floors.sprite",
                                        content + "Lights/stdlight.light", content + "Lights/Lights.light"};
    for (const auto& entry : std::filesystem::directory_iterator(content + "Bake"))
      if (entry.path().extension() == ".bake") sources.push_back(entry.path().string());
    tova_test::AddGeneratedWallAndFloorSources(sources);
    tova_test::CompileStarterContent(*root, sources);
  }

  void DrawWhole() {
    view().InvalidateAll();
    view().Draw();
  }
};

struct UpstairsObject {
  std::string name;
  ScreenBox rect;
};

// Seen from the upper level with the walls down, every upstairs object wholly
// on screen changes most of its own rectangle against the same frame drawn
// without objects: it stands whole on its floor. (Hidden under the floor,
// only what rose a storey above it, a headboard or a lamp's top, showed.)
TEST_F(UpperStoreyObjects, UpstairsFurnitureShowsOverItsOwnFloor) {
  ASSERT_NO_FATAL_FAILURE(OpenLot("House03.iff"));
  size_t checked = 0;
  for (int32_t zoom = 1; zoom <= 3; ++zoom) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    view().SetZoom(zoom);
    view().SetLevel(2);
    view().SetWallsDown(true);
    const ViewBounds& b = view().GetWorld()->GetViewBounds();
    const int32_t mx = (b.minX + b.maxX) / 2, my = (b.minY + b.maxY) / 2;
    view().CenterOn(FinePoint{mx * 16 + 8, my * 16 + 8}, 2);
    view().Switches().objects = true;
    DrawWhole();
    const std::vector<uint16_t> with = view().Picture();
    std::vector<UpstairsObject> upstairs;
    for (cXObject* o = lot->Module().FirstObject(); o != nullptr; o = o->GetNext()) {
      const ScreenBox& r = o->ScreenRectangle();
      if (o->GetLevel() != 2 || o->GetPosition().x < 0) continue;
      if (r.left < 0 || r.top < 0 || r.right > view().Width() || r.bottom > view().Height()) continue;
      if (int64_t{r.right} - r.left < 4 || int64_t{r.bottom} - r.top < 4) continue;  // an empty box holds the extremes
      upstairs.push_back({o->GetDefinition() != nullptr ? o->GetDefinition()->GetName() : "?", r});
    }
    view().Switches().objects = false;
    DrawWhole();
    const std::vector<uint16_t> without = view().Picture();
    view().Switches().objects = true;
    for (const UpstairsObject& u : upstairs) {
      int32_t changed = 0;
      for (int32_t y = u.rect.top; y < u.rect.bottom; ++y)
        for (int32_t x = u.rect.left; x < u.rect.right; ++x) {
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(view().Width()) + static_cast<size_t>(x);
          changed += with[at] != without[at] ? 1 : 0;
        }
      const int32_t area = (u.rect.right - u.rect.left) * (u.rect.bottom - u.rect.top);
      EXPECT_GE(changed * 100, area * 30) << u.name << " shows " << changed << " of its " << area << " pixels";
      ++checked;
    }
  }
  EXPECT_GE(checked, 6u) << "the upstairs furniture was on screen";
}

}  // namespace

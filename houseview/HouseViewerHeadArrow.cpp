#include "houseview/HeadArrow.h"
#include "houseview/HouseViewer.h"
#include "platform/Clock.h"

namespace tova {

void HouseViewer::DrawHeadArrow(cXPerson& person) {
  if (mPeople == nullptr) return;
  // Made when first shown: its light is kept from then on.
  if (mHeadArrow == nullptr) mHeadArrow = std::make_unique<HeadArrow>();
  const uint32_t now = mHeadArrowClock != nullptr ? mHeadArrowClock() : platform::TimeMs();
  mHeadArrowRect = mHeadArrow->Draw(person, *mPeople, now);
}

}  // namespace tova

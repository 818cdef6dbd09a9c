// The person animator's draw step: placing the body in the lot, its box on
// the screen, fading, picking under the cursor, the selection, the censor
// box, attached objects and the camera that follows the person.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "simulation/ObjectDrawing.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/PersonAnimator.h"
#include "simulation/people/PersonView.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// Turns the person's grid position into a placed, drawn body and keeps the screen data that
// depends on it. Draw works through the dirty flags in order, from dressings to placement,
// practices and pose, so that a clean body costs little, and then draws, picks and measures the
// censor box. ComputePlacement supplies the world position that the camera follows, and the screen
// box decides whether skins are updated. The switches at the top are shared by all animators
// rather than kept per person.
constexpr int32_t kDataNoFollow = 34;
constexpr int32_t kViewSlack = 32;
constexpr int32_t kWideMargin = 16;
constexpr uint32_t kFirstStateFlag = 1;

bool gOnScreenTest = false;
bool gWideMargins = false;
// The two follow switches are just stored and reported here; FollowWithCamera does not test them,
// so its caller has to.
bool gFollowSelected = true;
bool gFollowHeld = false;

}  // namespace

void PersonAnimator::SetOnScreenTest(bool on) { gOnScreenTest = on; }
void PersonAnimator::SetWideMargins(bool on) { gWideMargins = on; }
void PersonAnimator::SetFollowSelected(bool on) { gFollowSelected = on; }
bool PersonAnimator::FollowsSelected() { return gFollowSelected; }
void PersonAnimator::HoldFollow(bool held) { gFollowHeld = held; }
bool PersonAnimator::FollowHeld() { return gFollowHeld; }

// The level lives in the person's data, not in the animator, and is cut to 16 bits. At 0, Draw
// leaves the censor box empty.
void PersonAnimator::SetCensorLevel(int32_t n) {
  if (person_ != nullptr) person_->SetWord(kCensorWord, static_cast<int16_t>(n));
}

int32_t PersonAnimator::GetCensorLevel() const { return person_ != nullptr ? person_->Word(kCensorWord) : 0; }

void PersonAnimator::SeatOffset(const cXObject& seat, int32_t slot, float& x, float& y) {
  x = y = 0;
  const std::vector<ObjectSlotEntry>& entries = seat.Slots();
  // Entry 0 is passed over, so slot 0 reads entry 1. A slot outside the list leaves the offset at
  // 0.
  if (slot < 0 || static_cast<size_t>(slot) + 1 >= entries.size()) return;
  // The slot's point, in sixteenths of a tile, turns with its object as
  // whatever else sits in a slot does.
  x = entries[static_cast<size_t>(slot) + 1].x;
  y = entries[static_cast<size_t>(slot) + 1].y;
  ObjectDrawer::TurnOffset(seat.GetData(kDataDirection), x, y);
}

void PersonAnimator::ComputePlacement() {
  if (person_ == nullptr) return;
  // kNoPosition in grid[0] asks for the position to be taken afresh from the person; otherwise
  // grid is kept, since the walk may have moved it between tiles.
  if (grid[0] == kNoPosition) {
    const FinePoint p = person_->GetPosition();
    grid[0] = static_cast<float>(p.x);
    grid[1] = static_cast<float>(p.y);
    grid[2] = static_cast<float>(person_->GetData(kDataDirection));
    // Placed anew (a snap, a seat): the standing step no longer pulls it
    // back to where its last walk ended.
    std::copy(std::begin(grid), std::end(grid), walk.target);
  }
  float seatX = 0, seatY = 0;
  const cXObject* seat = person_->GetContainmentPosition() > 0 ? person_->GetContainer() : nullptr;
  // Containment positions count from 1 and slots from 0, hence the subtraction; position 0 means
  // the person is not in a slot.
  if (seat != nullptr) SeatOffset(*seat, person_->GetContainmentPosition() - 1, seatX, seatY);
  const float x = (grid[0] + offset[0] + seatX) * kFinePerUnit;
  const float z = (grid[1] + offset[1] + seatY) * kFinePerUnit;
  PersonView* view = GetPersonView();
  float y = 0;
  // Held in a seat, the person keeps the height of the ground under the
  // seat's own place; its pose lifts it onto the seat.
  if (view != nullptr) y = view->AltitudeAt(grid[0] + offset[0], grid[1] + offset[1]) * kAltitudeScale;
  // Level 1 is the ground storey and adds nothing; level 3 adds two storey heights.
  if (view != nullptr) y += static_cast<float>(person_->GetLevel() - 1) * view->LevelHeight();
  const float turn = view != nullptr ? static_cast<float>(view->Rotation()) * kPi * 0.5f : 0.0f;
  const float at[3] = {x, y, z};
  // The position is turned by the view's quarter turns, and the same angle goes into the facing
  // below, so the body keeps its direction relative to the lot.
  PoseMatrix::TurnY(turn).Apply(at, placement);
  // Directions are eighths of a turn: direction 2 gives (2 + 6) * 45 = 360 degrees, a facing of
  // zero before the view's turn is added.
  placement[3] = (grid[2] + 6) * 45.0f * kPi / 180.0f + turn;
  placementDirty = false;
  if (body_ != nullptr) body_->SetPlacement(placement, placement[3], Clock());
}

bool PersonAnimator::MeasureScreenBox(int32_t out[4]) const {
  PersonView* view = GetPersonView();
  float lo[3] = {}, hi[3] = {};
  if (view == nullptr || body_ == nullptr || !body_->Bounds(lo, hi)) return false;
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner choose low or high on each axis: corner 5 is binary 101, so high x,
    // low y and high z.
    const float at[3] = {(corner & 1) ? hi[0] : lo[0], (corner & 2) ? hi[1] : lo[1], (corner & 4) ? hi[2] : lo[2]};
    float s[3] = {};
    view->WorldToScreen(at, s);
    box[0] = std::min(box[0], s[0]);
    box[1] = std::min(box[1], s[1]);
    box[2] = std::max(box[2], s[0]);
    box[3] = std::max(box[3], s[1]);
  }
  out[0] = static_cast<int32_t>(box[0]);
  out[1] = static_cast<int32_t>(box[1]);
  // The far edges are rounded up so that partly covered pixels count: 20.2 becomes 21, while 20.0
  // stays 20.
  out[2] = static_cast<int32_t>(box[2] + 0.9999f);
  out[3] = static_cast<int32_t>(box[3] + 0.9999f);
  return true;
}

void PersonAnimator::ComputeScreenBox() {
  // Without the test, or without a box to measure, the person counts as on screen, so doubt never
  // hides it.
  if (!gOnScreenTest || !MeasureScreenBox(screenBox)) {
    onScreen = true;
    return;
  }
  const platform::Rect r = GetPersonView()->ViewRect();
  // A box that merely touches the edge of the view is off screen, for instance one whose right
  // side equals r.left.
  onScreen = !(screenBox[2] <= r.left || screenBox[0] >= r.right || screenBox[3] <= r.top || screenBox[1] >= r.bottom);
}

// Expects the dirty flags to tell what has changed since the last update. AdvanceBody clears the
// practice and pose flags after doing that work, so a drawing that follows it usually skips those
// steps.
void PersonAnimator::Draw(PersonDrawContext& context, bool selected) {
  if (person_ == nullptr || body_ == nullptr) return;
  if (dressingsDirty) {
    dressingsDirty = false;
    ResetBody();
  }
  ChooseSuits();
  if (placementDirty) ComputePlacement();
  if (practicesDirty_) {
    practicesDirty_ = false;
    body_->UpdatePractices(Clock());
    // New practice times change the pose, so the step below has to run as well.
    poseDirty = true;
  }
  if (poseDirty) {
    poseDirty = false;
    body_->UpdateTransforms();
    UpdateHeadTurn();
    UpdateHeadTarget();
    ComputePlacement();
    ComputeScreenBox();
  }
  // Off screen, the skins and group values are left as they were; the selection and the draw call
  // further down still happen.
  if (onScreen) {
    body_->UpdateSkins();
    Dump();
    if (context.hasGroup) {
      const bool opaque = context.fullOpacity || (person_->GetStateFlags() & kFirstStateFlag) != 0;
      SetAlpha(opaque ? 1.0f : context.alpha, false);
      context.groupAlpha = AlphaNow();
      context.groupTransform = body_->GetTransform();
    }
  }

  PersonView* view = GetPersonView();
  int32_t cx = 0, cy = 0;
  const bool picking = GetPersonPickEnabled() && view != nullptr && view->CursorInDevice(cx, cy);
  // Read before drawing, to be compared with the id found after it. A value of -1 on either side
  // means no usable id and no pick.
  const int32_t before = picking ? view->ObjectIdAt(cx, cy) : -1;
  if (selected != selectedShown) {
    selectedShown = selected;
    body_->SetSelected(selected);
  }
  body_->Draw();
  if (picking) {
    // If the id is unchanged, the person found by an earlier draw remains under the cursor.
    const int32_t after = view->ObjectIdAt(cx, cy);
    // The id under the cursor changed while this body was drawn: it covers the cursor.
    if (after != before && before != -1 && after != -1) SetPersonUnderCursor(person_);
  } else {
    SetPersonUnderCursor(nullptr);
  }

  // Emptied before the early returns, so a box from an earlier frame does not linger when the
  // censor is off or has no vertices.
  std::fill(censorBox, censorBox + 4, 0);
  censorCentre[0] = censorCentre[2] = 0;
  censorCentre[1] = kNoCensorCentre;
  if (person_->Word(kCensorWord) == 0) return;
  if (!censorDressing.worn) {
    UpdateCensor();
    // A suit put on just now has no vertices in place for this pose until the transforms are
    // updated again.
    body_->UpdateTransforms();
  }
  const std::vector<std::array<float, 3>> vertices = censorDressing.worn ? body_->SuitVertices(censorSuit)
                                                                         : std::vector<std::array<float, 3>>{};
  if (vertices.empty() || view == nullptr) return;
  body_->BonePosition("PELVIS", censorCentre);
  float box[4] = {1e30f, 1e30f, -1e30f, -1e30f};
  for (const auto& v : vertices) {
    float s[3] = {};
    view->WorldToScreen(v.data(), s);
    box[0] = std::min(box[0], s[0]);
    box[1] = std::min(box[1], s[1]);
    box[2] = std::max(box[2], s[0]);
    box[3] = std::max(box[3], s[1]);
  }
  const int32_t shift = view->ZoomShift();
  censorBox[0] = static_cast<int32_t>(box[0]) - shift;
  censorBox[1] = static_cast<int32_t>(box[1]) - shift;
  // The box grows by the zoom shift on each side: with a shift of 2, edges at 10.2 and 20.2 become
  // 8 and 23.
  censorBox[2] = static_cast<int32_t>(box[2] + 0.9999f) + shift;
  censorBox[3] = static_cast<int32_t>(box[3] + 0.9999f) + shift;
}

bool PersonAnimator::PlaceAtAttachment(PersonDrawContext& context, int32_t which) const {
  if (body_ == nullptr || person_ == nullptr || !context.canDraw) return false;
  // Point 0 is the hand, 1 and 2 both mean the head, and any other number is refused.
  const char* point = which == 0 ? kHandPoint : which == 1 || which == 2 ? kHeadPoint : nullptr;
  const bool made = which == 0 ? hasHandPoint : hasHeadPoint;
  if (point == nullptr || !made || !body_->AttachmentPosition(point, context.position)) return false;
  context.level = person_->GetLevel();
  return true;
}

bool PersonAnimator::AttachmentOnScreen(int32_t which, int32_t& x, int32_t& y) const {
  const PersonView* view = GetPersonView();
  PersonDrawContext context;
  if (view == nullptr || !PlaceAtAttachment(context, which)) return false;
  float at[3] = {};
  view->WorldToScreen(context.position, at);
  x = static_cast<int32_t>(std::lround(at[0]));
  y = static_cast<int32_t>(std::lround(at[1]));
  return true;
}

// A change of storey is handled first and jumps straight to the person. On the same storey the
// view scrolls only when asked and only once the person leaves an inner rectangle.
void PersonAnimator::FollowWithCamera(bool scroll) {
  PersonView* view = GetPersonView();
  if (view == nullptr || person_ == nullptr || person_->GetData(kDataNoFollow) != 0) return;
  float at[3] = {};
  view->WorldToScreen(placement, at);
  const int32_t level = person_->GetLevel();
  const bool moved = level != followedLevel;
  // Remembered before the view's level is compared, so a change of storey counts as a move just
  // once.
  followedLevel = level;
  if (level != view->ViewLevel()) {
    // The view goes with the person when it takes the stairs or is newly
    // followed; a storey the player chose stays, or the person's own storey
    // would undo every click upstairs.
    if (!moved) return;
    view->SetViewLevel(level);
    view->ScrollTo(at[0], at[1]);
    return;
  }
  if (!scroll) return;
  const platform::Rect r = view->ViewRect();
  const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
  float inner[4];
  if (gWideMargins) {
    const float margin = static_cast<float>(kWideMargin + view->ZoomShift());
    inner[0] = r.left + margin;
    inner[1] = r.top + view->TileHeight() * 9.0f / 8.0f;
    inner[2] = r.right - margin;
    inner[3] = r.bottom - view->TileHeight() / 8.0f;
  } else {
    // The inner rectangle is the middle half of the view: at a width of 800 it runs from 200 to
    // 600.
    inner[0] = r.left + w / 4;
    inner[1] = r.top + h / 4;
    inner[2] = r.right - w / 4;
    inner[3] = r.bottom - h / 4;
  }
  if (at[0] >= inner[0] && at[0] < inner[2] && at[1] >= inner[1] && at[1] < inner[3]) return;
  // The box around the person and the route ahead, as far as the view holds it.
  float box[4] = {at[0], at[1], at[0], at[1]};
  const std::vector<PathPoint>& points = person_->PathPoints();
  // A negative destination means no route: the index starts at the end and the box stays a single
  // point.
  for (size_t i = destination >= 0 ? static_cast<size_t>(destination) : points.size(); i < points.size(); ++i) {
    const float world[3] = {points[i].x * kFinePerUnit, placement[1], points[i].y * kFinePerUnit};
    float s[3] = {};
    view->WorldToScreen(world, s);
    const float grown[4] = {std::min(box[0], s[0]), std::min(box[1], s[1]), std::max(box[2], s[0]),
                            std::max(box[3], s[1])};
    // The route is cut at the first point that would make the box too large. In a view 800 wide
    // the box may reach 768, so the person always stays inside it.
    if (grown[2] - grown[0] > w - kViewSlack || grown[3] - grown[1] > h - kViewSlack) break;
    std::copy(grown, grown + 4, box);
  }
  // The aim is the middle of the box, moved by half a tile height.
  view->ScrollTo((box[0] + box[2]) / 2, (box[1] + box[3]) / 2 - view->TileHeight() / 2);
}

}  // namespace tova

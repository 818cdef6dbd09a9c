/*
 * Lets one drawer draw both live objects and bare definitions by showing either of them as a
 * DrawnObject. A live draw starts at cXObject::Draw, which wraps the object in a DrawnLiveObject
 * that the drawer can query for words, draw groups, sprites and slot contents. DrawKey hashes the
 * state such a draw depends on into one number. Thumbnails send DrawnDefinition parts through the
 * same drawer, first with sprites that only measure and then with the real ones. Both ways change
 * the caller's DrawingContext while they draw and put it back before they return.
 */
#include "simulation/cXObjectDraw.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXCursorObject.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"

namespace tova {

namespace {

// A part of a group answers with its master's category; a definition without a master answers with
// its own, and no definition gives 0.
int16_t CategoryOfMaster(ObjectDefinition* definition) {
  if (definition == nullptr) return 0;
  ObjectDefinition* master = definition->GetMasterDefinition();
  return (master != nullptr ? master : definition)->GetRecord().Word(ObjectDefinitionRecord::kCategory);
}

// A definition drawn on its own with a graphic and a facing: thumbnails.
class DrawnDefinition : public DrawnObject {
 public:
  // The definition and the sprites are borrowed, so both must outlive this adapter.
  DrawnDefinition(ObjectDefinition& definition, int32_t graphic, int32_t direction, SpriteDraw* sprites)
      : definition_(definition), graphic_(graphic), direction_(direction), sprites_(sprites) {}

  int32_t Id() const override { return 0; }
  int32_t TypeCode() const override { return definition_.GetRecord().ObjectType(); }
  std::string Name() const override { return definition_.GetName(); }
  // Word 0 carries the requested graphic, which is how a thumbnail shows another graphic than the
  // first; other words read as 0.
  int16_t Word(int32_t index) const override { return index == 0 ? static_cast<int16_t>(graphic_) : 0; }
  // Writes are dropped, so drawing a thumbnail leaves no trace behind.
  void SetWord(int32_t, int16_t) override {}
  int32_t Direction() const override { return direction_; }
  int32_t StateBits() const override { return 0; }
  bool ShowsId() const override { return false; }
  int32_t RedrawState() const override { return 0; }
  void SetRedrawStamp(uint32_t) override {}
  DrawnRect StoredRect() const override { return {}; }
  void SetStoredRect(const DrawnRect&) override {}
  float WorldX() const override { return 0; }
  float WorldY() const override { return 0; }
  float WorldHeight() const override { return 0; }
  int32_t FirstDrawGroupId() const override {
    return definition_.GetRecord().Word(ObjectDefinitionRecord::kFirstDrawGroup);
  }
  int32_t FirstSwitchableSprite() const override {
    return definition_.GetRecord().Word(ObjectDefinitionRecord::kFirstSwitchSprite);
  }
  int32_t MasterCategory() const override { return CategoryOfMaster(&definition_); }
  const DrawGroup* DrawGroupOf(int32_t graphic) const override { return definition_.GetDrawGroup(graphic); }
  // May be null or a measuring wrapper; the same adapter then serves both the measuring and the
  // drawing pass.
  SpriteDraw* Sprites() const override { return sprites_; }
  std::vector<int16_t> DynamicSpriteWords() const override { return {}; }
  std::vector<SlotContent> SlotContents() const override { return {}; }
  std::vector<SlotPointIcons> SlotPoints() const override { return {}; }
  bool IsPortal() const override { return false; }

 private:
  ObjectDefinition& definition_;
  int32_t graphic_, direction_;
  SpriteDraw* sprites_;
};

// Answers where the frames would go without drawing them: a thumbnail is
// measured before it is placed in its box.
class MeasuringSprites : public SpriteDraw {
 public:
  explicit MeasuringSprites(SpriteDraw& real) : real_(real) {}
  int32_t FrameCount(int32_t id) const override { return real_.FrameCount(id); }
  bool FrameInfo(int32_t id, int32_t frame, int32_t& w, int32_t& h, int32_t& ox, int32_t& oy) const override {
    return real_.FrameInfo(id, frame, w, h, ox, oy);
  }
  // Takes the frame's offset from the drawing point and adds its size: a 40 by 60 frame with
  // offset 20, 50 drawn at 100, 100 gives left 80, top 50, right 120, bottom 110. An unknown frame
  // adds an empty result, and no pixels are touched.
  DrawnRect DrawFrame(int32_t id, int32_t frame, int32_t x, int32_t y, const DrawingContext&) override {
    int32_t w = 0, h = 0, ox = 0, oy = 0;
    if (!real_.FrameInfo(id, frame, w, h, ox, oy)) return {};
    return {x - ox, y - oy, x - ox + w, y - oy + h};
  }

 private:
  SpriteDraw& real_;
};

struct ThumbnailPart {
  ObjectDefinition* definition;
  int32_t dx, dy;  // tiles from the master, turned by the facing
};

}  // namespace

// ---- a live object ----

int32_t DrawnLiveObject::Id() const { return object_.GetId(); }
int32_t DrawnLiveObject::TypeCode() const {
  return object_.GetDefinition() != nullptr ? object_.GetDefinition()->GetRecord().ObjectType() : 0;
}
std::string DrawnLiveObject::Name() const {
  return object_.GetDefinition() != nullptr ? object_.GetDefinition()->GetName() : std::string();
}
// Indexes outside 0 to kObjectDataWords - 1 read as 0 here and are ignored by SetWord, so a bad
// index never reaches the object's data.
int16_t DrawnLiveObject::Word(int32_t index) const {
  return index >= 0 && index < kObjectDataWords ? object_.GetData(index) : 0;
}
void DrawnLiveObject::SetWord(int32_t index, int16_t value) {
  if (index >= 0 && index < kObjectDataWords) object_.SetData(index, value);
}
int32_t DrawnLiveObject::Direction() const { return object_.GetData(kDataDirection); }
// Only the bits under kStateMask are shown, the same ones cXObject::SetState may change.
int32_t DrawnLiveObject::StateBits() const { return static_cast<int32_t>(object_.GetStateFlags() & kStateMask); }
bool DrawnLiveObject::ShowsId() const { return object_.ShowsId(); }
int32_t DrawnLiveObject::RedrawState() const { return object_.GetRedrawState(); }
// Dropping the top bit keeps the time from turning negative in the signed stamp: 0x80000005 is
// passed on as 5.
void DrawnLiveObject::SetRedrawStamp(uint32_t milliseconds) {
  object_.SetRedrawStamp(static_cast<int32_t>(milliseconds & 0x7FFFFFFF));
}
DrawnRect DrawnLiveObject::StoredRect() const {
  const ScreenBox& box = object_.ScreenRectangle();
  return {box.left, box.top, box.right, box.bottom};
}
// ScreenRectangle gives a reference, so this assignment changes the object itself.
void DrawnLiveObject::SetStoredRect(const DrawnRect& rect) {
  object_.ScreenRectangle() = ScreenBox{rect.left, rect.top, rect.right, rect.bottom};
}
// Positions are kept in sixteenths of a tile: 24 becomes 1.5.
float DrawnLiveObject::WorldX() const { return static_cast<float>(object_.GetPosition().x) / 16.0f; }
float DrawnLiveObject::WorldY() const { return static_cast<float>(object_.GetPosition().y) / 16.0f; }
float DrawnLiveObject::WorldHeight() const { return object_.GetAltitude(); }
int32_t DrawnLiveObject::FirstDrawGroupId() const {
  ObjectDefinition* d = object_.GetDefinition();
  return d != nullptr ? d->GetRecord().Word(ObjectDefinitionRecord::kFirstDrawGroup) : 0;
}
int32_t DrawnLiveObject::FirstSwitchableSprite() const {
  ObjectDefinition* d = object_.GetDefinition();
  return d != nullptr ? d->GetRecord().Word(ObjectDefinitionRecord::kFirstSwitchSprite) : 0;
}
int32_t DrawnLiveObject::MasterCategory() const { return CategoryOfMaster(object_.GetDefinition()); }
const DrawGroup* DrawnLiveObject::DrawGroupOf(int32_t graphic) const {
  ObjectDefinition* d = object_.GetDefinition();
  return d != nullptr ? d->GetDrawGroup(graphic) : nullptr;
}
SpriteDraw* DrawnLiveObject::Sprites() const { return drawer_.SpritesOf(object_.GetDefinition()); }
std::vector<int16_t> DrawnLiveObject::DynamicSpriteWords() const { return object_.DynamicSprites(); }
bool DrawnLiveObject::IsPortal() const { return object_.IsPortal(); }

// The person test must come first, since the cast is valid only for a cXPerson. For other objects
// x and y stay as they were.
bool DrawnLiveObject::AttachmentPoint(int32_t which, int32_t& x, int32_t& y) const {
  return object_.IsPerson() && static_cast<const cXPerson&>(object_).Animator().AttachmentOnScreen(which, x, y);
}

// The result holds plain pointers to adapters owned by contents_. They stay valid as long as this
// adapter lives, even when contents_ grows, because it stores them through unique_ptr. A further
// call appends new adapters and keeps the old ones.
std::vector<SlotContent> DrawnLiveObject::SlotContents() const {
  std::vector<SlotContent> out;
  ObjectModule* module = object_.GetModule();
  if (module == nullptr) return out;
  const std::vector<ObjectSlotEntry>& entries = object_.Slots();
  for (int32_t n = 0; n < object_.SlotCount(); ++n) {
    cXObject* held = module->GetObjectById(object_.GetSlotObject(n));
    // Empty slots are left out, so the slot number n is passed along instead of being read from
    // the place in the result.
    if (held == nullptr) continue;
    // Entry 0 links the next object stacked on the same tile, so slot n is entry n + 1.
    const ObjectSlotEntry& entry = entries[static_cast<size_t>(n) + 1];
    contents_.push_back(std::make_unique<DrawnLiveObject>(*held, drawer_));
    out.push_back({entry.x, entry.y, entry.z, contents_.back().get(), n});
  }
  return out;
}

std::vector<SlotPointIcons> DrawnLiveObject::SlotPoints() const {
  std::vector<SlotPointIcons> out;
  for (const SlotPoint& p : object_.GetSlotPoints()) {
    SlotPointIcons icons;
    icons.height = p.z;
    icons.firstIcon = p.iconSprite1;
    icons.secondIcon = p.iconSprite2;
    icons.remainingTicks = p.cycle.Remaining();
    icons.graphic = p.cycle.Graphic();
    icons.frameIndex = p.cycle.Frame();
    const ObjectDefinition* cycle = p.cycle.Definition();
    icons.cycleDefinition = cycle;
    // A point without a cycle definition must not be asked whether it is a person.
    icons.cycleIsPerson = cycle != nullptr && cycle->IsPerson();
    icons.cycleSprites = drawer_.SpritesOf(cycle);
    out.push_back(icons);
  }
  return out;
}

// Each value is xored in and the key multiplied, so the order of the values matters as well as the
// values. Anything new that changes how an object looks has to be mixed in here, or the key stays
// equal across the change.
uint64_t cXObject::DrawKey(int32_t depth) const {
  uint64_t key = 1469598103934665603ull;
  const auto mix = [&key](int64_t value) {
    key ^= static_cast<uint64_t>(value);
    key *= 1099511628211ull;
  };
  mix(position_.x);
  mix(position_.y);
  mix(level_);
  // Height is taken in steps of 1/256, so 0.5 mixes in 128 and smaller changes may leave the key
  // as it was.
  mix(static_cast<int64_t>(GetAltitude() * 256.0f));
  mix(stateFlags_);
  mix(cutDraw_);
  mix(redrawClock_);
  // Only the difference between marked (INT_MAX, set by MarkSelfForRedraw) and stamped counts.
  // Mixing in the time itself would change the key with every new stamp.
  mix(redrawStamp_ == INT_MAX);
  for (const int16_t word : data_) mix(word);
  for (const int16_t sprite : dynamicSprites_) mix(sprite);
  for (const SlotPoint& p : slotPoints_) {
    mix(p.iconSprite1);
    mix(p.iconSprite2);
    // The running countdown is reduced to running or not, or the key would differ at each tick.
    mix(p.cycle.Remaining() != 0);
    mix(p.cycle.Graphic());
    mix(p.cycle.Frame());
  }
  // What a person carries moves with its hand, not only with its tile.
  int32_t hand[2] = {};
  if (IsPerson() && GetObjectInSlot(0) != nullptr &&
      static_cast<const cXPerson*>(this)->Animator().AttachmentOnScreen(0, hand[0], hand[1])) {
    mix(hand[0]);
    mix(hand[1]);
  }
  // What the slots hold is drawn with the holder; a damaged load may chain
  // slots into a loop, which the depth ends.
  if (depth < 8 && module_ != nullptr)
    for (int32_t n = 0; n < SlotCount(); ++n) {
      // The holder's key includes the full keys of what it holds, so a change two slots down still
      // reaches it. Recursion stops at depth 8, where contents are no longer mixed in.
      const cXObject* held = module_->GetObjectById(GetSlotObject(n));
      // An empty slot mixes in -1 instead of being skipped, so moving an object from one slot to
      // the next changes the key.
      mix(held != nullptr && held != this ? static_cast<int64_t>(held->DrawKey(depth + 1)) : -1);
    }
  return key;
}

DrawnRect cXObject::Draw(ObjectDrawer& drawer, DrawingContext& context) {
  // What a person carries is drawn at its hand by the person's own draw,
  // never where it was picked up.
  const cXObject* holder = GetContainer();
  if (holder != nullptr && holder->IsPerson()) return {};
  DrawnLiveObject drawn(*this, drawer);
  // Only a cut object is drawn down to the wall's cut row.
  const int32_t cutRow = context.cutRow;
  // INT32_MIN stands for no cut row. The context goes on to other objects, so the old row is put
  // back after the draw.
  if (cutDraw_ == 0) context.cutRow = INT32_MIN;
  const DrawnRect rect = drawer.Draw(drawn, context);
  context.cutRow = cutRow;
  return rect;
}

DrawnRect cXCursorObject::Draw(ObjectDrawer& drawer, DrawingContext& context) {
  DrawnRect drawn = cXObject::Draw(drawer, context);
  // Nothing more to show when the cursor carries nothing, the carried object is already placed, or
  // the cursor is off the lot.
  if (carried_ == nullptr || carriedPlaced_ || !IsOnLot()) return drawn;
  // The carried object shows where the cursor is, faded, and goes back to
  // where it really stands.
  const FinePoint real = carried_->GetPosition();
  const int32_t realLevel = carried_->GetLevel();
  // Only position and level are borrowed for the draw; the cell links are not touched, so the
  // object never leaves its real tile.
  carried_->SetPosition(GetPosition());
  carried_->SetLevel(GetLevel());
  // The whole context is saved because cXObject::Draw restores just the cut row, not the fading
  // set here.
  const DrawingContext saved = context;
  context.seeThrough = true;
  context.opacity = 0.5f;
  // The union makes the returned rectangle cover both the cursor and the carried object.
  drawn.Union(carried_->Draw(drawer, context));
  context = saved;
  carried_->SetPosition(real);
  carried_->SetLevel(realLevel);
  return drawn;
}

// ---- thumbnails ----

DrawnRect RenderObjectThumbnail(ObjectDefinition& definition, const ThumbnailRequest& request, ObjectDrawer& drawer,
                                DrawingContext& context, int32_t* zoomUsed) {
  const ObjectDefinitionRecord& record = definition.GetRecord();
  const int32_t direction = ThumbnailDirection(record.Word(ObjectDefinitionRecord::kFacingOffset));
  std::vector<ThumbnailPart> parts;
  // Master id 0 is an object of one tile. Sub-index -1 marks the master of a group, whose parts
  // are gathered by ordinal until the folder finds no more; without a folder the list stays empty.
  if (record.MasterId() == 0) {
    parts.push_back({&definition, 0, 0});
  } else if (record.SubIndex() == -1) {
    ObjectFolder* folder = definition.GetOwner();
    for (int n = 0; folder != nullptr; ++n) {
      ObjectDefinition* part = folder->FindPartByOrdinal(definition, n);
      if (part == nullptr) break;
      // The sub-index packs two signed bytes, x low and y high: 0xFF01 means x 1, y -1. The
      // unsigned cast keeps the shift from dragging the sign along.
      const auto sub = static_cast<uint16_t>(part->GetRecord().SubIndex());
      float x = static_cast<int8_t>(sub & 0xFF), y = static_cast<int8_t>(sub >> 8);
      ObjectDrawer::TurnOffset(direction, x, y);
      parts.push_back({part, static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
  }
  // Set before the early return, so a caller sees zoom 0 when there was nothing to draw.
  if (zoomUsed != nullptr) *zoomUsed = 0;
  if (parts.empty()) return {};  // a part of a group draws nothing alone
  // Farthest first, so nearer parts cover them.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const ThumbnailPart& a, const ThumbnailPart& b) { return a.dx + a.dy < b.dx + b.dy; });

  const DrawingContext saved = context;
  // The view's projection, overlay and rotation must not affect a picture in a box.
  context.project = nullptr;
  context.overlay = nullptr;
  context.rotation = 0;
  // Measuring and drawing share this one path, so the measured extent matches what is drawn later.
  auto drawAll = [&](int32_t zoom, int32_t x, int32_t y, bool measure) {
    DrawnRect drawn;
    context.zoom = zoom;
    for (const ThumbnailPart& part : parts) {
      SpriteDraw* sprites = drawer.SpritesOf(part.definition);
      std::unique_ptr<MeasuringSprites> measuring;
      if (measure && sprites != nullptr) {
        measuring = std::make_unique<MeasuringSprites>(*sprites);
        sprites = measuring.get();
      }
      int32_t px = 0, py = 0;
      GroupPartOffset(part.dx, part.dy, zoom, px, py);
      context.originX = x + px;
      context.originY = y + py;
      // The measuring pass gets no pixels at all; the drawing pass takes them from the saved
      // context, since an earlier pass left null here.
      context.picture.pixels = measure ? nullptr : saved.picture.pixels;
      DrawnDefinition drawn1(*part.definition, request.graphic, direction, sprites);
      drawn.Union(drawer.Draw(drawn1, context));
    }
    return drawn;
  };

  int32_t zoom = request.zoom;
  // Without a requested zoom the group is measured at zoom 3 and ThumbnailZoom chooses from that
  // size; if nothing was measured, 3 is kept.
  if (zoom <= 0) {
    const DrawnRect near = drawAll(3, 0, 0, true);
    zoom = near.Empty() ? 3
                        : ThumbnailZoom(near.right - near.left, near.bottom - near.top, request.width, request.height);
  }
  // Measured again at the final zoom, because the extent at zoom 3 does not hold for the others.
  const DrawnRect extent = drawAll(zoom, 0, 0, true);
  DrawnRect drawn;
  if (!extent.Empty()) {
    // Centres the extent, whose left edge need not be 0: in a box 100 wide, an extent from -20 to
    // 40 gives 20 + 20 = 40, so it covers 20 to 80 with 20 free on both sides.
    const int32_t x = saved.originX + (request.width - (extent.right - extent.left)) / 2 - extent.left;
    const int32_t y = saved.originY + (request.height - (extent.bottom - extent.top)) / 2 - extent.top;
    context.zoom = zoom;
    // Measuring left the pixels null, and the floor shadow needs them back. The shadow goes first
    // so that the sprites cover it.
    context.picture = saved.picture;
    if ((request.mode & ThumbnailRequest::kWithFloorShadow) != 0 && drawer.FloorShadows() != nullptr)
      drawn.Union(drawer.FloorShadows()->DrawFloorShadow(&definition, direction, x, y, context));
    drawn.Union(drawAll(zoom, x, y, false));
  }
  context = saved;
  if (zoomUsed != nullptr) *zoomUsed = zoom;
  return drawn;
}

}  // namespace tova

/*
 * Carries one object at a time on a cursor object, either a purchase or something already on the
 * lot. SetParameter or BeginBuy chooses what to buy, Activate puts it on the cursor, TrackTo moves
 * it with the pointer, and a press with its release sets it down; with an empty cursor, a press
 * picks up an owned object instead. mRecord holds the carry's undo entry along with floor changes
 * made for it, and EndCarry drops cursor and record together. The current mode decides the carry
 * level, the refund and whether Ctrl sells.
 */
#include "world/tools/cMoveTool.h"

#include <cmath>

#include "framework/cRZKeyboard.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "simulation/ObjectModule.h"
#include "simulation/SoundPlayer.h"
#include "simulation/XViewer.h"
#include "simulation/cXCursorObject.h"
#include "world/cFixedWorld.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/FloorHalves.h"
#include "world/tools/PlacementMessage.h"
#include "world/tools/cNewFloorTool.h"
#include "world/undo/FloorUndoable.h"
#include "world/undo/ObjectUndoable.h"
#include "world/undo/UndoManager.h"

using tova::ObjectDefinition;
using tova::ObjectDefinitionRecord;
using tova::cXCursorObject;
using tova::cXObject;

namespace {

// The lowest item id of each category; a category owns kRangeSize ids from there, so category 1
// has -1000 to -901 and category 2 has -900 to -801. The ranges stay below zero, where they cannot
// meet catalogue indices or -1, the value for no item.
constexpr int32_t kRangeLow[cMoveTool::kCategories] = {-1000, -900, -800, -700, -600, -500, -400};
constexpr int32_t kRangeSize = 100;
constexpr uint32_t kMoveEscape = 27, kDelete = 46;
// The squared distance in pixels the pointer goes from where a placement
// message came up before the message goes.
constexpr int32_t kMessageReachSquared = 17;
// Record bytes needed for the words at 36, 78 and 138.
constexpr int32_t kNeededRecordSize = ObjectDefinitionRecord::kCategory + 2;

// Shared by all instances of the tool. A GUID's index in its list is part of its item id, so
// reordering a list changes what the ids mean.
std::vector<uint32_t> gLists[cMoveTool::kCategories];

tova::ObjectModule* Module() { return GetBuildToolContext().module; }

// Stands for the whole object: a definition with a master gives the master's GUID, one without
// gives its own, and null gives 0.
uint32_t MasterGuid(const ObjectDefinition* d) {
    if (d == nullptr) return 0;
    ObjectDefinition* master = const_cast<ObjectDefinition*>(d)->GetMasterDefinition();
    return (master != nullptr ? master : d)->GetGUID();
}

}  // namespace

// The shared lists are filled by the first tool that finds them all empty; later tools reuse them.
// The undo manager is told of this tool here and has to be told again in the destructor, or it
// would keep a pointer to a dead object.
cMoveTool::cMoveTool(ToolServices& services, UndoManager& undo) : cTool(services), mUndo(undo) {
    bool empty = true;
    for (const auto& list : gLists) empty = empty && list.empty();
    if (empty) FillItemListsFromCatalogue();
    mUndo.AddLivePreview(this);
}

cMoveTool::~cMoveTool() {
    mUndo.RemoveLivePreview(this);
    if (mRecord != nullptr) mRecord->Release();
}

void cMoveTool::FillItemLists(const std::vector<CatalogueEntry>& entries) {
    ClearItemLists();
    for (const CatalogueEntry& e : entries) {
        // A record too short for the words is never read past its end.
        if (e.recordSize < kNeededRecordSize) continue;
        // Categories count from 1 and lists from 0. An entry with category 0 or one above
        // kCategories belongs to no list and is passed over.
        if (e.category >= 1 && e.category <= kCategories) gLists[e.category - 1].push_back(e.guid);
    }
}

void cMoveTool::FillItemListsFromCatalogue() {
    tova::ObjectFolder* folder = GetBuildToolContext().catalogue;
    if (folder == nullptr) return;
    std::vector<CatalogueEntry> entries;
    for (int32_t i = 0; i < folder->GetDefinitionCount(); ++i) {
        ObjectDefinition* d = folder->GetDefinition(i);
        if (d == nullptr) continue;
        const ObjectDefinitionRecord& r = d->GetRecord();
        // The catalogue keeps every record at its full size.
        entries.push_back({d->GetGUID(), MasterGuid(d), ObjectDefinitionRecord::kSize, r.Word(ObjectDefinitionRecord::kPrice),
                           r.Word(ObjectDefinitionRecord::kCategory)});
    }
    FillItemLists(entries);
}

void cMoveTool::ClearItemLists() {
    for (auto& list : gLists) list.clear();
}

// Returns a reference to a static empty list for a category out of range, so callers can read the
// size without checking first.
const std::vector<uint32_t>& cMoveTool::ItemList(int32_t category) {
    static const std::vector<uint32_t> none;
    return category >= 1 && category <= kCategories ? gLists[category - 1] : none;
}

// Splits an item id into category and position: -897 lies in the range from -900, so it is
// category 2, position 3, provided that list has at least four entries. On false the two outputs
// are left as they were.
bool cMoveTool::LookUpItem(int32_t id, int32_t& category, int32_t& position) {
    for (int32_t c = 0; c < kCategories; ++c) {
        if (id < kRangeLow[c] || id >= kRangeLow[c] + kRangeSize) continue;
        if (id - kRangeLow[c] >= static_cast<int32_t>(gLists[c].size())) return false;
        category = c + 1;
        position = id - kRangeLow[c];
        return true;
    }
    return false;
}

// The inverse of LookUpItem: category 2, position 3 gives -897. The category is used as an index
// unchecked, so it has to be from 1 to kCategories.
int32_t cMoveTool::ItemId(int32_t category, int32_t position) { return kRangeLow[category - 1] + position; }

// A mode is its category plus 2, so mode 3 searches list 1. A definition that is not found gives
// the list's size plus 1, which is past every valid position; IsInCategory relies on that and
// tests for a result below the size.
int32_t cMoveTool::CategoryPosition(const ObjectDefinition* definition, int32_t mode) {
    const std::vector<uint32_t>& list = ItemList(mode - 2);
    const uint32_t guid = MasterGuid(definition);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == guid) return static_cast<int32_t>(i);
    return static_cast<int32_t>(list.size()) + 1;
}

bool cMoveTool::IsInCategory(const ObjectDefinition* definition, int32_t mode) {
    return definition != nullptr && CategoryPosition(definition, mode) < static_cast<int32_t>(ItemList(mode - 2).size());
}

int32_t cMoveTool::PriceOf(ObjectDefinition* definition) {
    if (definition == nullptr) return 0;
    ObjectDefinition* master = definition->GetMasterDefinition();
    // Kept as an unsigned 16-bit value, so that a price of 40000 does not turn into -25536.
    return static_cast<uint16_t>((master != nullptr ? master : definition)->GetRecord().Word(ObjectDefinitionRecord::kPrice));
}

ObjectDefinition* cMoveTool::CursorDefinition() const {
    if (GetBuildToolContext().cursorDefinition != nullptr) return GetBuildToolContext().cursorDefinition;
    tova::ObjectFolder* folder = GetBuildToolContext().catalogue;
    return folder != nullptr ? folder->FindByName("Tile Cursor") : nullptr;
}

cXObject* cMoveTool::Carried() const { return mCursor != nullptr ? mCursor->GetCarried() : nullptr; }

// Items of the third category are carried on level 1 whatever level is in view; the rest follow
// the view.
int32_t cMoveTool::CarryLevel() const { return mMode == kFirstCategoryMode + 2 ? 1 : GetViewLevel(); }

// Takes three kinds of value: -1 for moving owned objects, a negative item id that LookUpItem
// resolves, or an index into the catalogue from 0 up. What was being carried is let go first, and
// the state is reset to moving, so a value that resolves to nothing leaves the tool in that mode.
void cMoveTool::SetParameter(int16_t value) {
    // The control panel hands the same choice again once the tool is
    // current; the purchase already on the cursor stays.
    if (value == mValue && value != -1 && mCursor != nullptr && mCursor->IsPurchase()) return;
    Deselect();
    SetHighlight(false);
    mHighlightOn = false;
    mUpperForbidden = false;
    ObjectDefinition* before = mDefinition;
    mValue = value;
    mMode = kMoveOwned;
    mBuying = false;
    mRefund = kRefundFull;
    mDefinition = nullptr;
    int32_t category = 0, position = 0;
    if (value != -1) {
        tova::ObjectFolder* folder = GetBuildToolContext().catalogue;
        if (LookUpItem(value, category, position)) {
            mDefinition = folder != nullptr ? folder->FindByGUID(gLists[category - 1][static_cast<size_t>(position)]) : nullptr;
            if (mDefinition != nullptr) TakeCategory(category);
        } else if (folder != nullptr && value >= 0 && value < folder->GetDefinitionCount()) {
            mDefinition = folder->GetDefinition(value);
            if (mDefinition != nullptr) {
                mMode = kBuyCatalogue;
                mBuying = true;
                // A build item chosen by its catalogue entry (the build
                // panel's doors and windows) is carried and sold as its list
                // says, as the control panel's hand-over of the definition
                // would make it.
                for (int32_t c = 1; c <= kCategories && category == 0; ++c)
                    if (IsInCategory(mDefinition, kFirstCategoryMode + c - 1)) {
                        category = c;
                        TakeCategory(c);
                    }
            }
        }
    }
    if (mDefinition != before && mDefinition != nullptr) {
        // A build mode item is building; a catalogue object furniture, even
        // one that build mode also offers.
        SetExpenseCategory(category != 0 ? kBudgetBuilding : kBudgetFurniture);
        // The starting facing goes back a quarter turn, 2 of the 8 directions, for each turn of
        // the view: 2, 0, 6, 4.
        static constexpr int32_t kFacingByRotation[4] = {2, 0, 6, 4};
        mDefaultFacing = kFacingByRotation[Services().world->GetRotation() & 3];
    }
    mGrabX = mGrabY = 0;
    // Chosen again while already the current tool (a second door after the
    // first was placed): nothing makes the tool current anew, so the new
    // purchase is put on the cursor here.
    if (mBuying && mDefinition != nullptr && mCursor == nullptr && CurrentTool() == this) Activate();
}

// Sets the rules that go with a category. Categories 1 and 2 light the tile they stand at;
// category 4 may not be placed above level 1 and gives nothing back. The others keep the 80
// percent refund.
void cMoveTool::TakeCategory(int32_t category) {
    mMode = kFirstCategoryMode + category - 1;
    mBuying = true;
    mRefund = kRefund80;
    if (category <= 2) {
        SetHighlight(true);
        mHighlightOn = true;
    }
    if (category == 4) {
        mUpperForbidden = true;
        mRefund = kRefundNone;
    }
}

// Returns the item's position in its category. 0 means either the first position or no category at
// all, so a caller that must tell them apart has to look at the mode. mBuying is not touched here,
// and Activate starts a purchase only when it is set.
int32_t cMoveTool::BeginBuy(ObjectDefinition* definition) {
    if (definition == nullptr) return 0;
    ObjectDefinition* master = definition->GetMasterDefinition();
    mDefinition = master != nullptr ? master : definition;
    // Booked as SetParameter books the same choice: the control panel
    // hands the same item again while its purchase rides the cursor, and
    // SetParameter then keeps what this set.
    SetExpenseCategory(kBudgetFurniture);
    mMode = kMoveOwned;
    for (int32_t mode = kFirstCategoryMode; mode < kFirstCategoryMode + kCategories; ++mode)
        if (IsInCategory(mDefinition, mode)) {
            mMode = mode;
            SetExpenseCategory(kBudgetBuilding);
            return CategoryPosition(mDefinition, mode);
        }
    return 0;
}

// Puts the chosen item on the cursor, but takes no money: the price waits in mCarryPrice until
// MouseUp places the object. With too little money nothing is attached and mCursor stays null.
void cMoveTool::Activate() {
    if (mBuying && mDefinition != nullptr && Module() != nullptr) {
        EndCarry(false);
        SetViewCursor(0);
        const int32_t price = PriceOf(mDefinition);
        const int32_t money = Services().money != nullptr ? Services().money->GetMoney() : 0;
        if (money >= price) {
            const int16_t id = Module()->AttachNewObjectToCursor(mDefinition, CursorDefinition(), CarryLevel());
            mCursor = id != 0 ? static_cast<cXCursorObject*>(Module()->GetObjectById(id)) : nullptr;
            if (mCursor != nullptr) {
                mCursor->RotateTo(mDefaultFacing);
                if (cXObject* carried = mCursor->GetCarried()) {
                    mCarriedId = carried->GetId();
                    if (GetBuildToolContext().undoObjects != nullptr) {
                        mRecord = new ObjectUndoable(*GetBuildToolContext().undoObjects, mCarriedId,
                                                     ObjectUndoable::kBought, price, this);
                        // The tool's own reference, given back in EndCarry or when MouseUp hands
                        // the record to the history.
                        mRecord->AddRef();
                    }
                    mCarryPrice = price;
                    // The cursor object here does not follow the mouse by
                    // itself, so the tool keeps moving a new purchase.
                    mTracking = true;
                    // No spot has taken the object yet, so TrackTo has nowhere to fall back to
                    // until the first one fits.
                    mLastValid = tova::FinePoint::OffLot();
                }
            }
        }
    }
    UpdateCursorKind();
}

// Drops whatever is carried. An unplaced purchase is deleted along with the cursor; an owned
// object stays, and with pushAsRemoval its record enters the history as a removal. With no cursor
// it only clears the record and the fields, so calling it twice does no harm.
void cMoveTool::EndCarry(bool pushAsRemoval) {
    if (mCursor != nullptr) {
        // Read before LetGo and the deletion, after which the cursor can no longer be asked.
        cXObject* carried = mCursor->GetCarried();
        const bool purchase = mCursor->IsPurchase();
        const int16_t carriedId = carried != nullptr ? carried->GetId() : 0;
        mCursor->LetGo();
        Module()->DeleteObject(mCursor->GetId());
        mCursor = nullptr;
        if (purchase && carriedId != 0) {
            Module()->DeleteObject(carriedId);
        } else if (pushAsRemoval && mRecord != nullptr) {
            mRecord->SetKind(ObjectUndoable::kRemoved);
            mUndo.Push(mRecord);
        }
        // The purchase test has to come before carried is used, since a purchase was deleted just
        // above and the pointer no longer leads to an object.
        if (carried != nullptr && !purchase && Module()->GetObjectById(carriedId) != nullptr)
            carried->SetStateFlags(carried->GetStateFlags() & ~0x11u);
    }
    if (mRecord != nullptr) mRecord->Release();
    mRecord = nullptr;
    mCarriedId = 0;
    mCarryPrice = 0;
    Highlight(0);
    if (Services().shell != nullptr) Services().shell->ClearSaleValue();
}

void cMoveTool::Deactivate() { EndCarry(true); }

// Cancels the carry and forgets the choice. Floor changes made for the object are undone first,
// while the record is still held.
void cMoveTool::Deselect() {
    if (mRecord != nullptr) mRecord->UndoAfter();
    if (mCursor != nullptr && !mCursor->IsPurchase() && mRecord != nullptr) {
        // The owned object goes back to where it was picked up, leaving no
        // entry to redo.
        ObjectUndoable* record = mRecord;
        // EndCarry gives up the tool's reference and clears mRecord, so a reference of its own
        // keeps the record usable until the undo is done.
        record->AddRef();
        record->SetAmount(0);
        // Pushing the removal and undoing it at once is what puts the object back. The amount was
        // set to 0 so that no money moves, and ClearRedo then drops the entry from the redo side.
        EndCarry(true);
        mUndo.Undo();
        mUndo.ClearRedo();
        record->Release();
    } else {
        EndCarry(false);
    }
    mMode = kMoveOwned;
    mDefinition = nullptr;
    mBuying = mDeleteArmed = mButtonHeld = mPlacementPending = mMoved = false;
    mTracking = true;
}

// Puts a carried owned object back without going through the history, unlike Deselect, which
// pushes and undoes. A purchase is left on the cursor, and mode and definition are kept, so the
// tool stays ready for use.
void cMoveTool::WithdrawPreview() {
    if (mCursor == nullptr || mCursor->IsPurchase() || mRecord == nullptr) return;
    mRecord->UndoAfter();
    // Undone on its own, as a removal worth nothing: the object is put back
    // and no entry is left in the history.
    ObjectUndoable* record = mRecord;
    record->AddRef();
    record->SetAmount(0);
    record->SetKind(ObjectUndoable::kRemoved);
    EndCarry(false);
    record->Undo();
    record->Release();
    mButtonHeld = mPlacementPending = mMoved = false;
    mTracking = true;
    UpdateCursorKind();
}

// At most one object carries the highlight, bit 1 of the state flags. The old object loses it
// before the new one gets it, and an object that has gone in the meantime is skipped. Id 0 is
// passed to clear it.
void cMoveTool::Highlight(int16_t id) {
    if (mHighlighted == id) return;
    if (Module() != nullptr) {
        if (cXObject* old = Module()->GetObjectById(mHighlighted)) old->SetStateFlags(old->GetStateFlags() & ~1u);
        if (cXObject* now = Module()->GetObjectById(id)) now->SetStateFlags(now->GetStateFlags() | 1u);
    }
    mHighlighted = id;
}

void cMoveTool::ShowPlacementMessage(int32_t code, int32_t amount) {
    // Tells a refusal from a price: TrackTo may hide a refusal once the spot fits, but leaves a
    // price standing.
    mRefusalShown = code != 0 && code != kCodeAmount;
    if (code == 0) {
        mMessage.clear();
        ShowCursorText("");
        return;
    }
    std::string text = "Can't place here!";
    if (code == kCodeAmount) {
        text = std::to_string(amount);
    } else if (StringSet* set = PlacementMessages()) {
        if (const char* s = set->GetString(code); s != nullptr && *s != '\0') text = s;
    }
    mMessage = text;
    // MouseMove measures from this point to decide when the pointer has gone far enough to take
    // the message away.
    mMessageX = mScreenX;
    mMessageY = mScreenY;
    ShowCursorText(text);
}

int32_t cMoveTool::RefundOf(const cXObject& object) const {
    const int32_t value = object.GetSaleValue();
    if (mRefund == kRefundNone) return 0;
    // Rounded to the nearest whole: a value of 97 gives 77.6 and so 78, a value of 99 gives 79.2
    // and so 79.
    if (mRefund == kRefund80) return static_cast<int32_t>(std::lround(0.8 * value));
    return value;
}

bool cMoveTool::CarriedPlaceable() const {
    // What the view shows on the cursor is what a click places: the object
    // where it last fitted, not the spot under the pointer that refused it.
    return mCursor != nullptr && mCursor->IsCarriedPlaced() && !(mUpperForbidden && CarryLevel() > 1);
}

// Turns the object until it fits at the target. On success it keeps the new facing; otherwise it
// is back in the old one, and the last Place makes the failure code speak for that facing.
bool cMoveTool::TryOtherFacings(tova::FinePoint target, int32_t level) {
    cXObject* carried = mCursor->GetCarried();
    // Quarter-turn objects turn 2 directions a step, objects allowed on
    // diagonals 1.
    const int32_t step = carried != nullptr && carried->GetData(tova::kDataRotationStep) == 1 ? 1 : 2;
    // Leaves out the facing already tried: step 2 has four facings and so 3 tries, step 1 has
    // eight and so 7. The first two categories are held to 3 tries whatever their step.
    const int32_t tries = mMode == kFirstCategoryMode || mMode == kFirstCategoryMode + 1 ? 3 : 8 / step - 1;
    for (int32_t n = 1; n <= tries; ++n) {
        mCursor->Rotate(n);
        mCursor->Place(target, level, nullptr, 0);
        if (mCursor->IsCarriedPlaced()) return true;
        // Each try counts from the original facing, so a failed turn is taken back in full before
        // the next, larger one.
        mCursor->Rotate(-n);
        if (cXObject::PlaceFailureCode() == 22) break;
    }
    mCursor->Place(target, level, nullptr, 0);
    return false;
}

void cMoveTool::UndoFloorChanges() {
    if (mRecord != nullptr) mRecord->UndoAfter();
}

// Changes the floor under each carried part to suit it: removes a floor the part does not accept,
// or lays one above level 1 where the part needs it. All parts succeed or none: any refusal, or
// too little money, reverts what was done so far. True can also mean that nothing had to change.
bool cMoveTool::ProvideFloor() {
    cFixedWorld& world = *Services().world;
    if (mCursor->GetCarried() == nullptr || mRecord == nullptr) return false;
    // The cursor's parts stand where the carried parts are tried, even when
    // the carried object could not be put there.
    std::vector<cXObject*> parts;
    // One cursor part is listed for each tile of a larger object, and each carries its own part,
    // whose placement flags are read below.
    mCursor->GetGroup(parts);
    auto* floors = new FloorUndoable(world, this);
    floors->AddRef();
    int32_t cost = 0;
    bool ok = true;
    for (cXObject* cursorPart : parts) {
        cXObject* part = cursorPart != nullptr ? static_cast<cXCursorObject*>(cursorPart)->GetCarried() : nullptr;
        if (part == nullptr || !cursorPart->IsOnLot() || world.IsBorderTile(cursorPart->GetTile())) continue;
        const TileLocation view = world.WorldToView(cursorPart->GetTile());
        const int32_t flags = part->GetData(tova::kDataPlacement);
        const uint8_t floor = world.GetFloor(view);
        if (!(flags & tova::kPlaceOnFloor) && floor != 0) {
            // Taking up a floor pays back 80 percent, counted as a negative cost: a pattern priced
            // 10 lowers cost by 8.
            const int32_t refund = static_cast<int32_t>(std::lround(0.8 * FloorPatternPrice(world, floor)));
            if (!FloorCanRemove(world, view)) ok = false;
            if (!ok) break;
            floors->AddTileChange(view, -refund);
            world.SetFloor(view, 0);
            cost -= refund;
        } else if (!(flags & tova::kPlaceNoFloorAbove) && floor == 0 && view.level > 1) {
            int32_t pattern = Services().shell != nullptr ? Services().shell->GetFloorPattern() : 0;
            // With no pattern chosen, pattern 1 is laid, since 0 stands for no floor.
            if (pattern == 0) pattern = 1;
            if (!FloorCanLay(world, view)) ok = false;
            if (!ok) break;
            const int32_t price = FloorPatternPrice(world, pattern);
            floors->AddTileChange(view, price);
            world.SetFloor(view, static_cast<uint8_t>(pattern));
            cost += price;
        }
    }
    // The floor is judged together with the object's price, so a purchase cannot use up the money
    // its floor needs.
    if (ok && !CanAfford(mCarryPrice + cost)) ok = false;
    if (!ok || floors->Count() == 0) {
        floors->Revert();
        floors->Release();
        return ok;
    }
    AddPending(cost);
    // Its change is made already; applying only marks it done.
    mRecord->AddAfter(floors);
    floors->Release();
    return true;
}

tova::FinePoint cMoveTool::WorldPoint(tova::FinePoint view) const {
    return view.IsOffLot() ? view : floor_halves::ViewToWorld(*Services().world, view);
}

// Moves the carried object to the pointer. It tries the spot as it is, then with a changed floor
// or another facing, and if nothing fits returns the object to mLastValid, while the message still
// gives the reason for the pointer's own spot.
void cMoveTool::TrackTo(tova::FinePoint fine) {
    cFixedWorld& world = *Services().world;
    tova::FinePoint target = fine;
    // With a grab offset the point is worked out anew from the screen, so the object keeps its
    // place relative to the pointer instead of jumping to it.
    if (XViewer* view = Services().view; view != nullptr && (mGrabX != 0 || mGrabY != 0))
        view->ScreenToWorld(target, mScreenX - mGrabX, mScreenY - mGrabY, CarryLevel());
    // The view gives the point as the turned view sees it; the carried
    // object stands in the world.
    target = WorldPoint(target);
    // Snaps to the middle of a tile, 16 units wide: 37 becomes 32 and then 40.
    target.x = (target.x & ~15) | 8;
    target.y = (target.y & ~15) | 8;
    const int32_t dx = mScreenX - mPressX, dy = mScreenY - mPressY;
    bool turning = false;
    // More than 6 pixels from the press turns a held object towards the drag: 6 across is 36 and
    // not enough, 6 across and 2 down is 40 and turns it.
    if (mButtonHeld && dx * dx + dy * dy > 36) {
        // Screen right and down run along +x and +y of the view.
        const int32_t facing = dx >= 0 ? (dy >= 0 ? 2 : 0) : (dy >= 0 ? 4 : 6);
        // From view to world, 2 directions for each quarter turn: a drag up and to the right is
        // facing 0, and with the view turned once it becomes 2.
        const int32_t turned = (facing + 2 * world.GetRotation()) & 7;
        mDragDirection = turned;
        if (cXObject* carried = mCursor->GetCarried(); carried != nullptr && carried->GetData(tova::kDataDirection) != turned) {
            mCursor->RotateTo(turned);
            PlayRotate();
        }
        turning = true;
    }
    if (!world.IsBorderPoint(target)) {
        const int32_t level = CarryLevel();
        const bool floorItem = mMode == kFirstCategoryMode + 2;
        // The floor changed for the previous spot is put back before the next one is tried;
        // without this a moving object would leave altered tiles behind it.
        if (floorItem) UndoFloorChanges();
        mCursor->Place(target, level, nullptr, 0);
        bool valid = mCursor->IsCarriedPlaced();
        if (!valid && floorItem && ProvideFloor()) {
            mCursor->Place(target, level, nullptr, 0);
            valid = mCursor->IsCarriedPlaced();
            if (!valid) UndoFloorChanges();
        } else if (!valid && !turning) {
            valid = TryOtherFacings(target, level);
        }
        if (valid) {
            mLastValid = target;
        } else if (!mLastValid.IsOffLot()) {
            // Placing the object back at the last good spot would overwrite the failure code, so
            // the pointer's code is saved around it for the message here and for MouseDown.
            const int32_t code = cXObject::PlaceFailureCode();
            mCursor->Place(mLastValid, level, nullptr, 0);
            cXObject::SetPlaceFailureCode(code);
        }
        // Why the pointer's spot is refused shows while the pointer is
        // there, the button held or not: the object stays where it last
        // fitted, and that is where a click puts it. A spot that takes it
        // hides the reason (a price just paid stays).
        const bool upper = mUpperForbidden && level > 1;
        // A price just paid stays while the pointer is still by its click
        // (MouseMove takes it away a few pixels off): the next item of a
        // row, riding the pointer over the one just bought, finds that spot
        // taken, and its refusal would hide what was paid.
        const bool pricePaidHere = !mMessage.empty() && !mRefusalShown;
        if (!valid || upper) {
            const int32_t code = upper ? kCodeUpperLevel : cXObject::PlaceFailureCode();
            if (!pricePaidHere) ShowPlacementMessage(code != 0 ? code : kCodeCannotPlace, 0);
        } else if (mRefusalShown) {
            ShowPlacementMessage(0, 0);
        }
    }
}

void cMoveTool::UpdateCursorKind() {
    if (Services().view == nullptr) return;
    // Delete is armed only in modes 3 and 4, the first two categories, with Ctrl down and the 80
    // percent refund. It goes before the carry cursors below.
    mDeleteArmed = CtrlDown() && (mMode == 3 || mMode == 4) && mRefund == kRefund80;
    int32_t kind = 10;
    if (mDeleteArmed)
        kind = 6;
    else if (mCursor != nullptr && !mButtonHeld)
        kind = 11;
    else if (mCursor != nullptr) {
        static constexpr int32_t kByDirection[8] = {14, 12, 16, 12, 15, 12, 13, 12};
        // MouseDown sets the direction to -1, so the plain carry cursor shows until the drag is
        // long enough to give one.
        kind = mDragDirection < 0 ? 12 : kByDirection[mDragDirection & 7];
    }
    SetViewCursor(kind);
}

// Also called first by MouseDown and MouseUp, so both act on the object's state at the event's own
// point.
void cMoveTool::MouseMove(tova::FinePoint fine, int32_t picked, const ToolMouseEvent&) {
    mDeleteArmed = CtrlDown() && (mMode == 3 || mMode == 4) && mRefund == kRefund80;
    if (!mMessage.empty()) {
        const int32_t dx = mScreenX - mMessageX, dy = mScreenY - mMessageY;
        // A few pixels off the spot it came up at: the next item goes in
        // beside the last one, and the price must not ride along with it.
        if (dx * dx + dy * dy >= kMessageReachSquared) ShowPlacementMessage(0, 0);
    }
    cXObject* under = Module() != nullptr ? Module()->GetObjectById(static_cast<int16_t>(picked)) : nullptr;
    if (mDeleteArmed) {
        const bool item = under != nullptr && (IsInCategory(under->GetDefinition(), 3) || IsInCategory(under->GetDefinition(), 4));
        Highlight(item ? under->GetId() : 0);
    } else if (mCursor != nullptr && mTracking) {
        TrackTo(fine);
    } else if (mCursor == nullptr) {
        Highlight(under != nullptr && under->CanPickUp() ? under->GetId() : 0);
    }
    UpdateCursorKind();
}

// Takes an owned object onto the cursor. If the attachment fails, mCursor is null and no record is
// made, so there is nothing to clean up.
void cMoveTool::StartPickUp(cXObject& object) {
    const int16_t id = Module()->AttachToCursor(object.GetId(), CursorDefinition(), object.GetLevel());
    mCursor = id != 0 ? static_cast<cXCursorObject*>(Module()->GetObjectById(id)) : nullptr;
    if (mCursor == nullptr) {
        PlayError();
        return;
    }
    int32_t sx = 0, sy = 0;
    if (XViewer* view = Services().view) view->WorldToScreen(object.GetPosition(), sx, sy);
    // The pointer's distance from the object on screen: pointer at 210 and object at 200 give 10,
    // which TrackTo takes off again on each move.
    mGrabX = Services().view != nullptr ? mScreenX - sx : 0;
    mGrabY = Services().view != nullptr ? mScreenY - sy : 0;
    mCarriedId = object.GetId();
    if (GetBuildToolContext().undoObjects != nullptr) {
        mRecord = new ObjectUndoable(*GetBuildToolContext().undoObjects, mCarriedId, ObjectUndoable::kMoved, 0, this);
        mRecord->AddRef();
    }
    SubPending(GetPending());
    mCarryPrice = 0;
    // The place it came from is the first fallback, so an object that fits nowhere else goes back
    // there.
    mLastValid = object.GetPosition();
    tova::PlayUISound("UI_object_move");
    mTracking = true;
    // Indexed by mRefund, so the order has to match the refund constants, and the factors have to
    // match RefundOf.
    static constexpr float kFactor[3] = {1.0f, 0.8f, 0.0f};
    if (Services().shell != nullptr)
        Services().shell->ShowSaleValue(mCarriedId, true, mRefund != kRefundNone, kFactor[mRefund]);
}

// With something on the cursor a press prepares a placement that the release completes; with an
// empty cursor it picks up what is under the pointer.
void cMoveTool::MouseDown(tova::FinePoint fine, int32_t picked, const ToolMouseEvent& event) {
    mPressX = mScreenX;
    mPressY = mScreenY;
    mButtonHeld = true;
    mDragDirection = -1;
    MouseMove(fine, picked, event);
    if (Module() == nullptr) return;
    if (mCursor != nullptr) {
        int32_t code = cXObject::PlaceFailureCode();
        // The press sounds as the release will do: the object shown placed
        // is placed, wherever the pointer is.
        if (!CarriedPlaceable())
            PlayError();
        else
            tova::PlayUISound("UI_object_move_place");
        // Set only when the object was on the cursor before this press. The press that picks an
        // object up leaves it false, so the release of that same click does not set the object
        // down again.
        mPlacementPending = true;
        if (mUpperForbidden && CarryLevel() > 1) code = kCodeUpperLevel;
        // A code of 0 clears the message, so a press on a spot that fits also removes an older
        // refusal.
        ShowPlacementMessage(code, 0);
        return;
    }
    // A press with delete armed starts a sale, not a pick-up: the object
    // sold at the release must not be on the cursor.
    if (mDeleteArmed) return;
    cXObject* under = Module()->GetObjectById(static_cast<int16_t>(picked));
    if (under != nullptr) {
        if (under->CanPickUp() && under->GetId() != 0)
            StartPickUp(*under);
        else
            ShowPlacementMessage(cXObject::PlaceFailureCode() != 0 ? cXObject::PlaceFailureCode() : kCodeCannotPlace, 0);
        return;
    }
    const int32_t level = GetViewLevel();
    if (level > 1 && Services().world->GetFloor(TileLocation::FromFine(WorldPoint(fine), level)) == 0)
        ShowPlacementMessage(kCodeUpperLevel, 0);
}

// Books the refund and notes it in the record, but does not delete the object. It has to run while
// the object still exists, as the sale value is read from it; the callers delete it afterwards.
void cMoveTool::Sell(cXObject& object, ObjectUndoable* record) {
    const int32_t refund = RefundOf(object);
    // What a sale gives back is money from selling, whatever the purchase
    // was booked as.
    const int32_t purchases = GetExpenseCategory();
    SetExpenseCategory(kBudgetSales);
    // Subtracting from the pending cost makes it negative, which books the refund as income.
    SubPending(refund);
    BookPending();
    SetExpenseCategory(purchases);
    if (refund != 0)
        PlayMoneyBack();
    else
        PlayDelete();
    if (record != nullptr) record->SetAmount(refund);
}

void cMoveTool::MouseUp(tova::FinePoint fine, int32_t picked, const ToolMouseEvent& event) {
    MouseMove(fine, picked, event);
    mButtonHeld = false;
    if (Module() == nullptr) return;
    if (mMode == kBuyCatalogue && cXObject::PlaceFailureCode() == 0) tova::PlayUISound("UI_object_place");
    if (mDeleteArmed) {
        cXObject* under = Module()->GetObjectById(static_cast<int16_t>(picked));
        const bool item = under != nullptr && (IsInCategory(under->GetDefinition(), 3) || IsInCategory(under->GetDefinition(), 4));
        if (item && under->CanDelete()) {
            ObjectUndoable* record = nullptr;
            if (GetBuildToolContext().undoObjects != nullptr) {
                // Made while the object still exists; the deletion comes last, after the sale and
                // the push.
                record = new ObjectUndoable(*GetBuildToolContext().undoObjects, under->GetId(), ObjectUndoable::kRemoved, 0, this);
                record->AddRef();
            }
            const int16_t id = under->GetId();
            Sell(*under, record);
            if (record != nullptr) {
                mUndo.Push(record);
                record->Release();
            }
            Highlight(0);
            Module()->DeleteObject(id);
        }
        return;
    }
    if (mCursor == nullptr) return;
    const int32_t dx = mScreenX - mPressX, dy = mScreenY - mPressY;
    mMoved = dx * dx + dy * dy > 3;
    // False for the release that ends a pick-up: the object stays on the cursor and waits for a
    // second click.
    if (!mPlacementPending) return;
    mPlacementPending = false;
    const bool affordable = CanAfford(mCarryPrice);
    if (affordable && CarriedPlaceable()) {
        // Kept aside, because EndCarry sets mCarryPrice to 0 before the price is booked.
        const int32_t price = mCarryPrice;
        cXObject* carried = mCursor->GetCarried();
        // The next item of a row starts out facing the way this one was placed.
        if (carried != nullptr) mDefaultFacing = carried->GetData(tova::kDataDirection);
        mCursor->LetGo();
        Module()->DeleteObject(mCursor->GetId());
        // With the cursor already null, EndCarry below skips the branch that deletes an unplaced
        // purchase, so the object just placed survives.
        mCursor = nullptr;
        if (carried != nullptr) carried->SetStateFlags(carried->GetStateFlags() & ~0x11u);
        if (mRecord != nullptr) {
            mUndo.Push(mRecord);
            mRecord->Release();
            mRecord = nullptr;
        }
        EndCarry(false);
        AddPending(price);
        if (price != 0) {
            ShowPlacementMessage(kCodeAmount, price);
            PlayBuyMoneyBack();
            // Booked before the money is read again for another purchase, so that the next item is
            // judged after this one is paid.
            BookPending();
        }
        if (mBuying) {
            if (ShiftDown() || mKeepBuying) {
                const int32_t money = Services().money != nullptr ? Services().money->GetMoney() : 0;
                // Activate makes the same check but fails silently; testing here lets the tool
                // sound the error and leave buying.
                if (money >= PriceOf(mDefinition)) {
                    Activate();
                    mTracking = true;
                } else {
                    PlayError();
                    if (Services().shell != nullptr) Services().shell->LeaveBuyTool();
                }
            } else if (Services().shell != nullptr) {
                Services().shell->LeaveBuyTool();
            }
        }
        return;
    }
    // A refused release leaves the object on the cursor for another try. The message is cleared,
    // and only a lack of money puts up a new one.
    PlayError();
    ShowPlacementMessage(0, 0);
    if (!affordable) ShowPlacementMessage(kCodeNoMoney, 0);
}

bool cMoveTool::KeyDown(uint32_t key, uint32_t) {
    if (key == cRZKeyboard::kVKControl) {
        if ((mMode == 3 || mMode == 4) && mRefund == kRefund80) mDeleteArmed = true;
        UpdateCursorKind();
        return true;
    }
    if (key == cRZKeyboard::kVKShift) return true;
    if (key == kMoveEscape) {
        Deactivate();
        return true;
    }
    if (key == kDelete) {
        RemoveCarried();
        return true;
    }
    return false;
}

bool cMoveTool::KeyUp(uint32_t key, uint32_t) {
    if (key == cRZKeyboard::kVKShift) return true;
    if (key == cRZKeyboard::kVKControl) {
        mDeleteArmed = false;
        UpdateCursorKind();
        return true;
    }
    return false;
}

bool cMoveTool::Char(uint32_t character, uint32_t, int32_t) {
    // The shifted characters of the same two keys count as well, so turning works with Shift held
    // for buying in a row.
    const bool back = character == ',' || character == '<', on = character == '.' || character == '>';
    if (!back && !on) return false;
    if (mCursor != nullptr) {
        mCursor->Rotate(back ? -1 : 1);
        PlayRotate();
    }
    // Taken as handled even with nothing on the cursor, so the key does not go on to another
    // meaning.
    return true;
}

// A purchase is simply dropped, as nothing has been paid for it yet. An owned object is sold: Sell
// writes the refund into the record, EndCarry pushes it as a removal and lets go, and only then is
// the object deleted. The final Deselect finds cursor and record gone and just resets the choice.
void cMoveTool::RemoveCarried() {
    cXObject* carried = Carried();
    if (carried == nullptr || !carried->CanDelete()) {
        PlayError();
        return;
    }
    if (mCursor->IsPurchase()) {
        Deselect();
        return;
    }
    Sell(*carried, mRecord);
    const int16_t id = carried->GetId();
    EndCarry(true);
    Module()->DeleteObject(id);
    Deselect();
}

// Lights one tile for the whole group and ignores the tile passed in. A part whose tile is on the
// border is counted at the last spot that fitted.
void cMoveTool::MarkTiles(TileLocation, uint64_t (&rows)[64]) {
    if (!mHighlightOn || mCursor == nullptr) return;
    cFixedWorld& world = *Services().world;
    std::vector<cXObject*> parts;
    mCursor->GetGroup(parts);
    cXObject* highlighted = mDeleteArmed && Module() != nullptr ? Module()->GetObjectById(mHighlighted) : nullptr;
    TileLocation chosen = TileLocation::At(0, 0, CarryLevel());
    for (cXObject* part : parts) {
        if (part == nullptr) continue;
        TileLocation tile = highlighted != nullptr ? highlighted->GetTile() : part->GetTile();
        if (world.IsBorderTile(tile)) tile = TileLocation::FromFine(mLastValid, tile.level);
        // A part replaces the choice when its x is larger or, failing that, its y: of (5, 7) and
        // (6, 7) the second is taken, and a following (5, 8) would replace it through its y.
        if (tile.x > chosen.x)
            chosen = tile;
        else if (tile.y > chosen.y)
            chosen = tile;
    }
    const TileLocation view = world.WorldToView(chosen);
    if (!world.IsOutsideLotBounds(view)) cTool::MarkTiles(view, rows);
}

// Sets the grab offset anew after a change of view. Items of the first two categories take it from
// the shell; other modes drop it, so the object sits right at the pointer.
void cMoveTool::ViewChanged() {
    if (mMode != 3 && mMode != 4) {
        mGrabX = mGrabY = 0;
        return;
    }
    int32_t offsets[4] = {}, zoom = 3;
    if (Services().shell == nullptr || !Services().shell->GetCarryOffsets(offsets, zoom)) return;
    // The facing against the view picks the wall direction (odd quarter
    // turns the second pair) and which way along it (the back half flips x).
    const cXObject* carried = Carried();
    const int32_t facing = carried != nullptr ? carried->GetData(tova::kDataDirection) : mDefaultFacing;
    // Facing 6 with the view turned once gives (3 - 1) & 3 = 2: the first pair with x flipped. At
    // zoom 2 an x offset of 12 is halved, so mGrabX becomes -6.
    const int32_t turn = ((facing / 2) - Services().world->GetRotation()) & 3;
    const int32_t divisor = zoom <= 1 ? 4 : zoom == 2 ? 2 : 1;
    const int32_t x = (turn & 1) != 0 ? offsets[2] : offsets[0], y = (turn & 1) != 0 ? offsets[3] : offsets[1];
    mGrabX = (turn >= 2 ? -x : x) / divisor;
    mGrabY = y / divisor;
}

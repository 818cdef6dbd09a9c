/*
 * Turns mouse movement into a highlighted object and a list of actions, and a click into an order
 * for the selected person. MouseMove settles on an object id and passes it to HighlightObject,
 * which rebuilds mList and marks the object; the cursor kind follows from that mark. Pick repeats
 * these steps for a click, adds a temporary marker on empty ground, runs the menu and reads
 * mChosen to learn whether an order was made. HighlightObject(0) empties the list and drops the
 * mark, and is also the way to force a rebuild for the same object.
 */
#include "world/tools/cObjPickerTool.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/AnimTable.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/TreeTableData.h"
#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "simulation/MenuWrap.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/AnimNameTables.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/InteractionList.h"
#include "simulation/people/PeopleHost.h"
#include "simulation/people/cXPerson.h"
#include "world/cFixedWorld.h"
#include "world/tools/BuildToolContext.h"
#include "world/tools/FloorHalves.h"

using namespace tova;

namespace {

// Object state bits of the highlight.
constexpr uint32_t kStateTarget = 0x1;
// HighlightObject sets this bit or the target bit, not both, and clears the two together when the
// highlight moves.
constexpr uint32_t kStateNothingOffered = 0x8;
// The object flag that keeps an object out of live play's picking.
constexpr int16_t kFlagNotPickable = 0x200;
// Definition type of objects standing in a wall or a portal.
constexpr int16_t kWallObjectType = 8;
// Definition byte whose bit 0 lets an object's interactions be offered
// through what it stands on.
constexpr uint8_t kOfferedThroughBase = 0x1;
// Both modifier flags of a debug click.
constexpr uint32_t kDebugClickFlags = 0x300;
// Used for people both when the list is filled and when PreviewMenu looks up its texts; the two
// must agree, since the entry keys are numbers within this table.
constexpr int32_t kNeighbourAnimTable = 6;

}  // namespace

// Strings are numbered from 1 and stored from 0, so text 5 sits in mTexts[4]. A string that is
// missing from the set leaves its slot empty.
cObjPickerTool::cObjPickerTool(ToolServices& services, PickerServices& picker) : cTool(services), mPicker(picker) {
    StringSet set;
    if (LoadUIStringSet(kTextSet, "UIText", set, false)) {
        for (int32_t n = 1; n <= kTextCount; ++n)
            if (const char* text = set.GetString(n)) mTexts[static_cast<size_t>(n - 1)] = text;
    }
}

cObjPickerTool::cObjPickerTool(ToolServices& services) : cObjPickerTool(services, SharedServices()) {}

// One instance for the whole program. Tools keep a reference to it, so pointers filled in later
// reach tools that already exist.
PickerServices& cObjPickerTool::SharedServices() {
    static PickerServices shared;
    return shared;
}

// ---- the person, objects and the highlight ----

ObjectModule* cObjPickerTool::Module() const {
    return mPicker.module != nullptr ? mPicker.module : GetBuildToolContext().module;
}

// Null without a module, without a selection, or when the selected object is not a person; callers
// have to check.
cXPerson* cObjPickerTool::SelectedPerson() const {
    cXObject* p = Module() != nullptr ? Module()->GetSelectedPerson() : nullptr;
    return p != nullptr && p->IsPerson() ? static_cast<cXPerson*>(p) : nullptr;
}

// Id 0 stands for no object and gives null without a lookup, so callers can pass a cleared id.
cXObject* cObjPickerTool::Object(int16_t id) const {
    return Module() != nullptr && id != 0 ? Module()->GetObjectById(id) : nullptr;
}

void cObjPickerTool::Activate() {
    cTool::Activate();
    if (Module() != nullptr && Module()->GetSelectedPerson() == nullptr) Module()->SelectNextPerson();
}

void cObjPickerTool::Deactivate() { HighlightObject(0); }

// The parameter is not the enum's value: 1 selects kPreview, which is 2. Other values leave the
// mode alone.
void cObjPickerTool::SetParameter(int16_t value) {
    if (value == 0) mMode = kLive;
    if (value == 1) mMode = kPreview;
}

void cObjPickerTool::Deselect() { SetPersonPickEnabled(false); }

// Moves the highlight and rebuilds the list for it. The same nonzero id returns at once with the
// old list, so a caller that needs a fresh one must pass 0 first.
void cObjPickerTool::HighlightObject(int16_t id) {
    if (id == mHighlighted && id != 0) return;
    if (cXObject* old = Object(mHighlighted)) old->SetStateFlags(old->GetStateFlags() & ~(kStateTarget | kStateNothingOffered));
    RebuildList(id);
    mHighlighted = 0;
    cXObject* object = Object(id);
    if (object == nullptr) return;
    // The low state bits of a person also say that it is the selected one:
    // the selected person keeps them as they are.
    const cXObject* selected = Module()->GetSelectedPerson();
    const auto mark = [&](cXObject& o, uint32_t bit) {
        if (&o != selected) o.SetStateFlags(o.GetStateFlags() | bit);
    };
    if (mList.empty()) {
        // An object that offers nothing is still remembered as highlighted, so that its mark is
        // removed when the highlight moves on.
        mark(*object, kStateNothingOffered);
        mHighlighted = id;
        return;
    }
    // A part of a group highlights the group's lead, the first record's target.
    cXObject* target = Object(mList.front().target);
    if (target == nullptr) target = object;
    mark(*target, kStateTarget);
    // This may be the lead's id rather than the id passed in. Passing the other part's id again
    // then gets past the early return and rebuilds the list.
    mHighlighted = target->GetId();
}

// Fills mList for the selected person and the object, and forgets the last choice. Without a
// person or an object the list stays empty.
void cObjPickerTool::RebuildList(int16_t id) {
    mList.clear();
    mChosen.reset();
    cXPerson* person = SelectedPerson();
    cXObject* object = Object(id);
    if (person == nullptr || object == nullptr) return;
    if (mMode == kPreview) {
        AppendAnimations(*person, *object);
        return;
    }
    AppendMenuInteractions(*person, *object);
    // The fallback through the rest of the cell is used only if the object itself offered nothing.
    if (!mList.empty() || Module() == nullptr) return;
    // Nothing of its own: what stands on it may offer its interactions.
    std::vector<cXObject*> stack;
    Module()->ObjectsInCell(object->GetTile(), stack);
    for (cXObject* o : stack) {
        ObjectDefinition* d = o->GetDefinition();
        // The object itself has been asked already; objects without a definition and those of the
        // wall type are passed over.
        if (o == object || d == nullptr || d->GetRecord().ObjectType() == kWallObjectType) continue;
        if ((d->GetRecord().Byte(ObjectDefinitionRecord::kFlags182) & kOfferedThroughBase) == 0) continue;
        AppendMenuInteractions(*person, *o);
    }
}

void cObjPickerTool::AppendMenuInteractions(cXPerson& person, cXObject& object) {
    InteractionList list(person, &object, false);
    list.BuildList(mList);
}

void cObjPickerTool::AppendAnimations(cXPerson& person, cXObject& object) {
    AnimTable* table = object.IsPerson() ? AnimNameTables::Instance().Get(kNeighbourAnimTable)
                       : object.GetDefinition() != nullptr ? object.GetDefinition()->GetAdultAnimTable()
                                                            : nullptr;
    if (table == nullptr) return;
    // String n gets the entry key n - 1, so string 5 is stored as key 4. Blank strings are
    // skipped, which is why the key and not the list position has to lead back to the text.
    for (int32_t n = 2; n <= table->GetCount(); ++n) {
        const char* text = table->GetString(n);
        if (text == nullptr || *text == '\0') continue;
        QueuedAction a;
        a.kind = kActionMenuLine;
        a.actor = person.GetId();
        a.target = a.icon = object.GetId();
        a.entryKey = n - 1;
        mList.push_back(a);
    }
}

// ---- the mouse ----

bool cObjPickerTool::IsInsideLotInner(FinePoint fine) const {
    const cFixedWorld* world = Services().world;
    // Without a world there are no bounds to test, and every point counts as inside.
    if (world == nullptr) return true;
    // A tile is 16 fine units wide, so the shift gives the tile: 37 >> 4 is 2.
    return !world->IsOutsideLotBounds(TileLocation::At(fine.x >> 4, fine.y >> 4, GetViewLevel()));
}

void cObjPickerTool::MouseMove(FinePoint fine, int32_t picked, const ToolMouseEvent&) {
    if (SelectedPerson() == nullptr) {
        HighlightObject(0);
        SetPersonPickEnabled(false);
    } else {
        auto id = static_cast<int16_t>(picked);
        cXPerson* under = GetPersonUnderCursor();
        // A person under the cursor takes precedence over the picked object, but only on the level
        // being viewed.
        if (under != nullptr && under->GetLevel() == GetViewLevel()) id = under->GetId();
        if (mMode == kLive) {
            cXObject* o = Object(id);
            if (o == nullptr || (o->GetData(kDataFlags) & kFlagNotPickable) != 0) id = 0;
            // A marker an earlier order walks to is ground to the player: an
            // order onto its tile makes a marker of its own, as the first
            // walk's end removes the first marker with whatever targets it.
            if (IsMarker(o)) id = 0;
        }
        HighlightObject(id);
        if (!GetPersonPickEnabled()) SetPersonPickEnabled(true);
    }
    // Only the refusal texts, numbered from kTextGone up, are taken away by distance; the lower
    // texts are left alone here.
    if (mCursorText >= kTextGone && PointerLeftRefusal()) ShowText(kTextHidden);
    SetCursorKindFor(fine);
}

// The kind set here is more than a picture: MouseDown and ChooseClickText decide by it. If the
// highlighted object can no longer be found, the previous kind is kept.
void cObjPickerTool::SetCursorKindFor(FinePoint fine) {
    if (mHighlighted != 0) {
        cXObject* o = Object(mHighlighted);
        if (o != nullptr) {
            mCursorKind = o->IsPerson() ? kCursorPerson : (o->GetStateFlags() & kStateTarget) ? kCursorTarget : kCursorPlain;
        }
    } else {
        mCursorKind = IsInsideLotInner(fine) ? kCursorGround : kCursorPlain;
    }
    SetViewCursor(mCursorKind);
}

void cObjPickerTool::MouseDown(FinePoint fine, int32_t picked, const ToolMouseEvent& event) {
    // A person or a target can be clicked anywhere; other clicks need a point inside the lot. A
    // plain object there still goes to Pick, which shows why nothing is offered.
    if (mCursorKind == kCursorPerson || mCursorKind == kCursorTarget || IsInsideLotInner(fine)) Pick(fine, picked, event);
}

void cObjPickerTool::MouseUp(FinePoint, int32_t, const ToolMouseEvent&) {
    // The text of a click that offered nothing goes with the button. While the list has records
    // the text stays, so a refusal's reason can outlast the release.
    if (mList.empty()) ShowText(kTextHidden);
}

// Space selects the next person, tells the panel and scrolls the view; N only selects. Both keys
// act on a repeat count of 1 but are reported as handled while held down.
bool cObjPickerTool::Char(uint32_t character, uint32_t, int32_t repeat) {
    if (character == ' ') {
        if (repeat == 1 && Module() != nullptr) {
            cXObject* p = Module()->SelectNextPerson();
            if (p != nullptr && mPicker.panel != nullptr) mPicker.panel->OnSelectedPersonChanged(p);
            if (p != nullptr) p->ScrollViewTo(true);
        }
        return true;
    }
    if (character == 'n' || character == 'N') {
        if (repeat == 1 && Module() != nullptr) Module()->SelectNextPerson();
        return true;
    }
    return false;
}

// Drops the list if one of its records names the removed object as actor or target. mMenu is not
// touched, since RunMenu may be holding references into it; entries still shown then find no
// record in FindListed.
void cObjPickerTool::ObjectRemoved(int32_t id) {
    const bool involved = std::any_of(mList.begin(), mList.end(),
                                      [&](const QueuedAction& a) { return a.actor == id || a.target == id; });
    if (!involved) return;
    if (mPicker.panel != nullptr) {
        if (iPieMenuWindow* first = mPicker.panel->GetMenuWindow(0)) first->ClearItems();
    }
    HighlightObject(0);
}

bool cObjPickerTool::PointerLeftRefusal() const {
    int32_t x = 0, y = 0;
    if (Services().shell == nullptr || !Services().shell->GetMousePosition(x, y)) return true;
    // The reach is a square around the stored point: 48 away on either axis still counts as near,
    // 49 does not. An unknown pointer position counts as having left.
    return std::abs(x - mRefusalX) > kRefusalReach || std::abs(y - mRefusalY) > kRefusalReach;
}

// Takes kTextHidden or a number from 1 to kTextCount; any other number would index outside mTexts.
void cObjPickerTool::ShowText(int32_t n) {
    mCursorText = n;
    ShowCursorText(n == kTextHidden ? std::string() : mTexts[static_cast<size_t>(n - 1)]);
}

// ---- a click ----

void cObjPickerTool::ChooseClickText(cXPerson& person) {
    switch (mCursorKind) {
        case kCursorPlain: {
            if (mClicked == nullptr) {
                ShowText(kTextNothing);
                break;
            }
            const TreeTableData* table = PeopleHost().GetTreeTable(*mClicked);
            const bool child = person.IsChild();
            const int32_t flag = child ? kEntryNotForChildren : kEntryNotForAdults;
            // The age text is shown only if the table reports nothing but entries carrying the
            // flag for this person's age; otherwise the general text is used.
            const bool refused = table != nullptr && table->HasOnlyFlagEntries(flag);
            ShowText(refused ? (child ? kTextChild : kTextAdult) : kTextNothing);
            break;
        }
        case kCursorPerson:
            if (mClicked == &person) {
                // If the person has actions to offer on itself, the current text is left
                // unchanged.
                if (mList.empty()) ShowText(kTextSelf);
            } else {
                ShowText(mList.empty() ? kTextNothing : kTextHidden);
            }
            break;
        default: ShowText(kTextHidden); break;
    }
}

// Broadcasts the id of each object in one cell: the clicked object's tile, or the tile under the
// pointer when the click hit no object.
void cObjPickerTool::DebugPick(FinePoint fine) {
    if (Module() == nullptr || mPicker.host == nullptr) return;
    TileLocation tile;
    if (mClicked != nullptr) {
        tile = mClicked->GetTile();
    } else {
        const FinePoint world = Services().world != nullptr ? floor_halves::ViewToWorld(*Services().world, fine) : fine;
        tile = TileLocation::At(world.x >> 4, world.y >> 4, GetViewLevel());
    }
    std::vector<cXObject*> stack;
    Module()->ObjectsInCell(tile, stack);
    for (cXObject* o : stack) mPicker.host->Broadcast(kDebugPickCommand, o->GetId());
}

// Creates a marker and places it at the clicked point, returning its id, or 0 if it could not be
// created or placed. mTemporary is set only once the marker stands, and Pick later keeps or
// deletes it.
int16_t cObjPickerTool::CreateTemporaryTarget(FinePoint fine) {
    if (Module() == nullptr) return 0;
    ObjectDefinition* marker = PeopleHost().FindDefinition(*Module(), kMarkerGuid);
    const int16_t id = marker != nullptr ? Module()->CreateObject(marker) : 0;
    cXObject* object = Object(id);
    if (object == nullptr) return 0;
    const FinePoint point = Services().world != nullptr ? floor_halves::ViewToWorld(*Services().world, fine) : fine;
    const int32_t level = GetViewLevel();
    FreeLocationRequest request;
    request.fixedStart = true;
    request.start = point;
    request.level = level;
    FinePoint at;
    // Without a free location the centre of the tile is tried: for 37, clearing the low four bits
    // gives 32, and setting 8 gives 40.
    if (!object->FindFreeLocation(request, at)) at = {(point.x & ~15) | 8, (point.y & ~15) | 8};
    // A tile an earlier order walks to holds its marker: this one stands on
    // the same spot, so each order walks onto the tile the player clicked.
    if (const cXObject* earlier = MarkerOnTile(TileLocation::At(point.x >> 4, point.y >> 4, level))) {
        // The earlier marker's position replaces the one found above, and CanPlace is not asked.
        object->Place(earlier->GetPosition(), level, nullptr, 0);
        mPlaced = 1;
        mTemporary = id;
        return id;
    }
    if (object->CanPlace(at, level, nullptr, 0)) {
        object->Place(at, level, nullptr, 0);
        mPlaced = 1;
        mTemporary = id;
        return id;
    }
    // A marker that cannot stand is deleted at once. The 0 returned leaves Pick with an empty
    // list, which it answers with the error sound.
    Module()->DeleteObject(id);
    return 0;
}

bool cObjPickerTool::IsMarker(const cXObject* o) {
    return o != nullptr && o->GetDefinition() != nullptr && o->GetDefinition()->GetGUID() == kMarkerGuid;
}

const cXObject* cObjPickerTool::MarkerOnTile(TileLocation tile) const {
    if (Module() == nullptr) return nullptr;
    std::vector<cXObject*> stack;
    Module()->ObjectsInCell(tile, stack);
    for (const cXObject* o : stack)
        if (o->GetId() != mTemporary && IsMarker(o))
            return o;
    return nullptr;
}

// Highlight and click references are dropped before the object goes, so the state bits are cleared
// while it still exists and mClicked does not point at a deleted object. Calling it without a
// marker only resets the fields.
void cObjPickerTool::DeleteTemporaryTarget() {
    if (mTemporary != 0 && Module() != nullptr) {
        if (mHighlighted == mTemporary) HighlightObject(0);
        if (mClickedId == mTemporary) mClickedId = 0, mClicked = nullptr;
        Module()->DeleteObject(mTemporary);
    }
    mTemporary = 0;
    mPlaced = 0;
}

// Handles one click from highlight to order. The loop repeats only when the menu asks to pick
// again; each round reads the selected person anew, since the selection may have changed while the
// menu ran.
void cObjPickerTool::Pick(FinePoint fine, int32_t picked, const ToolMouseEvent& event) {
    mPlaced = 0;
    // Clearing first makes the following MouseMove build a new list even for the object that was
    // highlighted already.
    HighlightObject(0);
    MouseMove(fine, picked, event);
    int16_t clicked = mHighlighted;
    mChosen.reset();
    for (;;) {
        cXPerson* person = SelectedPerson();
        if (person == nullptr) return;
        mPerson = person;
        mClickedId = clicked;
        mClicked = Object(clicked);
        ChooseClickText(*person);
        // Both bits of the mask must be set; 0x100 alone is an ordinary click.
        if ((event.flags & kDebugClickFlags) == kDebugClickFlags) {
            DebugPick(fine);
            return;
        }
        if (mMode == kPreview && mClicked == nullptr) return;
        if (mMode == kLive && mClicked == nullptr) {
            mCreated = 1;
            // Highlighting the marker fills mList with what it offers, so empty ground goes
            // through the same menu code as an object. mClicked stays null.
            HighlightObject(CreateTemporaryTarget(fine));
        }
        if (mList.empty()) {
            PlayError();
            DeleteTemporaryTarget();
            return;
        }
        if (mMode == kPreview) {
            PreviewMenu();
            break;
        }
        iPickerHost* host = mPicker.host;
        const bool wasBreaking = host != nullptr && host->GetMessageBreak();
        // The previous setting is kept and put back after the run, whichever way the menu ends.
        if (host != nullptr) host->SetMessageBreak(true);
        BuildMenu();
        const int32_t r = RunMenu(*person, event.x, event.y);
        if (host != nullptr) host->SetMessageBreak(wasBreaking);
        if (r == kRunPickAgain) {
            // The list is made again for whoever is selected now; a marker
            // made for this click goes, the next round makes its own.
            const int16_t again = mClickedId;
            // Clearing comes first because HighlightObject would return early for an unchanged id.
            HighlightObject(0);
            HighlightObject(again);
            DeleteTemporaryTarget();
            HighlightObject(0);
            MouseMove(fine, picked, event);
            // The next round works on what the repeated MouseMove highlighted, which need not be
            // the object of the first round.
            clicked = mHighlighted;
            continue;
        }
        // The choice was queued while the menu ran (OnMenuChoice); an entry
        // the person refused chose nothing.
        (void)r;
        break;
    }
    // In live mode the order is already queued by now; only the preview's animation still has to
    // be sent, named by its entry key.
    if (mChosen && mMode == kPreview && Module() != nullptr) {
        Module()->QueueInteraction(mChosen->actor, mClickedId, static_cast<int16_t>(mChosen->entryKey), 0);
    }
    // Without a choice the marker has no further use. With one it stays in the world, and clearing
    // mTemporary lets MarkerOnTile find it for later clicks and keeps DeleteTemporaryTarget off
    // it.
    if (!mChosen) DeleteTemporaryTarget();
    // A marker that stays is the chosen action's target now.
    mTemporary = 0;
}

// Shows the list as a pop-up menu with one line per record, in list order. A record without a text
// still gets a line, because the chosen line number is turned straight into a list position.
void cObjPickerTool::PreviewMenu() {
    MenuWrap menu;
    AnimTable* table = nullptr;
    if (mClicked != nullptr) {
        table = mClicked->IsPerson() ? AnimNameTables::Instance().Get(kNeighbourAnimTable)
                : mClicked->GetDefinition() != nullptr ? mClicked->GetDefinition()->GetAdultAnimTable()
                                                        : nullptr;
    }
    for (const QueuedAction& a : mList) {
        // Reverses the numbering of AppendAnimations: key 4 reads string 5.
        const char* text = table != nullptr ? table->GetString(a.entryKey + 1) : nullptr;
        menu.AddItemText(text != nullptr ? text : "");
    }
    int32_t x = 320, y = 240;
    // The defaults are set again on failure, as the call may have written to x and y before it
    // failed.
    if (mPicker.host == nullptr || !mPicker.host->GetMouseScreen(x, y)) x = 320, y = 240;
    // Packs x into the high and y into the low 16 bits: 320 and 240 give 0x014000F0. The 16-bit
    // casts keep a negative y from spilling into x.
    const uint32_t point = (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(y);
    const int32_t n = menu.Track(point).second;
    if (n >= 1 && n <= static_cast<int32_t>(mList.size())) mChosen = mList[static_cast<size_t>(n - 1)];
}

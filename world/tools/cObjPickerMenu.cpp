// The object picker's pie menu: the entries made from the offered list
// (names with a '/' gather in one submenu per group), the run of the two
// menu windows with pages of twelve and a submenu, and the people panel's
// highlight and choice reports.
#include <algorithm>

#include "gamedata/MotiveCurveSet.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/TreeTableData.h"
#include "simulation/ObjectModule.h"
#include "simulation/people/CharacterData.h"
#include "simulation/people/InteractionList.h"
#include "simulation/people/cXPerson.h"
#include "world/tools/cObjPickerTool.h"

using namespace tova;

namespace {

// Turns a mood score into a head tilt: a score of 50 gives a tilt of 1.0.
constexpr float kMoodTilt = 0.02f;
// Upper bound on the rounds of one RunMenu call. If it ever runs out, the result is still
// kRunNothing and EndRun cleans up as usual.
constexpr int32_t kRunGuard = 100000;

// Reorders an entry's motives into the order of the mood curves: slot i takes the motive that
// kMotiveIndexes[i] names. A motive the entry has no record for keeps its zeroed advertisement.
std::array<MotiveAdvertisement, MotiveCurveSet::kCurveCount> AdvertisementsOf(const TreeTableEntry& entry) {
    std::array<MotiveAdvertisement, MotiveCurveSet::kCurveCount> ads{};
    for (int i = 0; i < MotiveCurveSet::kCurveCount; ++i) {
        const auto m = static_cast<size_t>(MotiveCurveSet::kMotiveIndexes[i]);
        if (m < entry.motives.size()) ads[static_cast<size_t>(i)] = {entry.motives[m].modifier, entry.motives[m].base,
                                                                      entry.motives[m].range};
    }
    return ads;
}

}  // namespace

// Rebuilds mMenu from mList and writes each record's place in the menu back into its passThrough:
// the top-level position first, then the position within the submenu or -1 for a plain entry.
// Records without a target get no entry, but the stored index still counts them, so it stays a
// valid position in mList.
void cObjPickerTool::BuildMenu() {
    mMenu.clear();
    if (Module() == nullptr) return;
    for (size_t i = 0; i < mList.size(); ++i) {
        QueuedAction& record = mList[i];
        if (!record.HasTarget()) continue;
        const auto index = static_cast<int32_t>(i);
        const std::string name = record.GetName(*Module());
        // Only the first slash splits the name: "A/B/C" becomes the heading "A" with the child
        // "B/C".
        const size_t slash = name.find('/');
        if (slash == std::string::npos) {
            mMenu.push_back({name, index, index, false, {}, ListedAction::Of(record)});
            record.passThrough[0] = static_cast<int32_t>(mMenu.size()) - 1;
            record.passThrough[1] = -1;
            continue;
        }
        // Submenus gather by group alone: the first record of a group names it.
        const int32_t group = record.params[1];
        auto it = std::find_if(mMenu.begin(), mMenu.end(),
                               [&](const MenuEntry& e) { return e.submenu && e.group == group; });
        if (it == mMenu.end()) {
            mMenu.push_back({name.substr(0, slash), group, index, true, {}, std::nullopt});
            // push_back may move the vector's storage, so the iterator has to be taken again
            // before the child is added.
            it = mMenu.end() - 1;
        }
        it->children.push_back({name.substr(slash + 1), record.params[0], index, false, {}, ListedAction::Of(record)});
        record.passThrough[0] = static_cast<int32_t>(it - mMenu.begin());
        record.passThrough[1] = static_cast<int32_t>(it->children.size()) - 1;
    }
}

// Takes only the fields that identify an action. Flags, serial and passThrough stay out: BuildMenu
// writes passThrough after this copy is made, so comparing it would stop an entry from matching
// its own record.
cObjPickerTool::ListedAction cObjPickerTool::ListedAction::Of(const QueuedAction& a) {
    ListedAction l;
    l.kind = a.kind;
    l.actor = a.actor;
    l.target = a.target;
    l.entryKey = a.entryKey;
    std::copy(std::begin(a.params), std::end(a.params), l.params);
    return l;
}

// Must compare exactly the fields that Of copies; a field added to one belongs in the other as
// well.
bool cObjPickerTool::ListedAction::Names(const QueuedAction& a) const {
    return a.kind == kind && a.actor == actor && a.target == target && a.entryKey == entryKey &&
           std::equal(std::begin(params), std::end(params), std::begin(a.params));
}

// Hands out a copy, so the caller may change the record or cause mList to be rebuilt without harm.
// A null entry, a submenu heading and an action no longer listed all give an empty result; of
// identical records the first one wins.
std::optional<QueuedAction> cObjPickerTool::FindListed(const MenuEntry* entry) const {
    if (entry == nullptr || !entry->action) return std::nullopt;
    for (const QueuedAction& a : mList)
        if (entry->action->Names(a)) return a;
    return std::nullopt;
}

// The result refers into mMenu, so it is good only until mMenu is cleared or rebuilt. An open
// submenu with an index out of range falls back to the top level.
const std::vector<cObjPickerTool::MenuEntry>& cObjPickerTool::CurrentMenu() const {
    if (mSubmenuOpen != 0 && mOpenSubmenu >= 0 && mOpenSubmenu < static_cast<int32_t>(mMenu.size()))
        return mMenu[static_cast<size_t>(mOpenSubmenu)].children;
    return mMenu;
}

// Each round of the loop fills one window with one page, runs it modally and reads its return
// code: turn the page, enter or leave a submenu, or finish. BuildMenu must have run before, and
// mMenu is empty again afterwards whatever the result.
int32_t cObjPickerTool::RunMenu(cXPerson& person, int32_t x, int32_t y) {
    iPeoplePanel* panel = mPicker.panel;
    iPickerHost* host = mPicker.host;
    mFirst = panel != nullptr ? panel->GetMenuWindow(0) : nullptr;
    mSecond = panel != nullptr ? panel->GetMenuWindow(1) : nullptr;
    if (mFirst == nullptr || mSecond == nullptr) {
        mMenu.clear();
        return kRunNothing;
    }
    mCentreX = x;
    mCentreY = y;
    mSubmenuOpen = 0;
    mOpenSubmenu = -1;
    mPageOffset = 0;
    mTopShown = mFirstRedraw = mSecondRedraw = 0;
    // The two redraw flags record that the setting was switched on here, so that EndRun switches
    // it off only in that case.
    if (host != nullptr && host->MainViewVisible()) {
        mFirst->SetAlwaysRedraw(true);
        mSecond->SetAlwaysRedraw(true);
        mFirstRedraw = mSecondRedraw = 1;
    }
    AttachPointerTracker(mFirst, &person.Animator());

    int32_t cx = x, cy = y;
    int32_t firstItems = 0;
    const std::vector<MenuEntry>* shown = nullptr;
    int32_t result = kRunNothing;
    for (int32_t guard = 0; guard < kRunGuard; ++guard) {
        mCurrent = mSubmenuOpen != 0 ? mSecond : mFirst;
        const std::vector<MenuEntry>& menu = CurrentMenu();
        // The address of the vector tells whether the level changed. Entering or leaving a submenu
        // thus starts at its first page, while turning a page keeps the offset.
        if (&menu != shown) {
            mPageOffset = 0;
            shown = &menu;
        }
        const auto size = static_cast<int32_t>(menu.size());
        mCurrent->ClearItems();
        // With 30 entries the pages cover 0 to 11, 12 to 23 and 24 to 29.
        const int32_t end = std::min(size, mPageOffset + kPageSize);
        for (int32_t k = mPageOffset; k < end; ++k) mCurrent->AddItem(menu[static_cast<size_t>(k)].text);
        // Remembers how many items the first window holds, so that they can be hidden once a
        // submenu opens.
        if (mCurrent == mFirst) firstItems = std::max(0, end - mPageOffset);

        const bool releaseMode = host == nullptr || !host->LeftButtonDown();
        // The choice ends the menu itself (OnMenuChoice), after queueing:
        // the window must not end it first.
        const bool closeWhenChosen = false;
        if (mSubmenuOpen == 0) {
            mTopShown = 1;
        } else {
            // The submenu opens where the chosen entry sits, and the pointer
            // moves along with its centre.
            const int32_t px = mFirst->GetLeft() + mFirst->GetHighlightCentreX();
            const int32_t py = mFirst->GetTop() + mFirst->GetHighlightCentreY();
            // On a further page of the same submenu the centre has not changed, so the pointer is
            // left where the player has it.
            if ((px != cx || py != cy) && host != nullptr) host->MoveMouseBy(px - cx, py - cy);
            cx = px;
            cy = py;
        }
        mMenuRunning = 1;
        mCurrent->Open(cx, cy, releaseMode, closeWhenChosen);
        const int32_t r = mCurrent->RunModal();
        mCurrent->Close();
        // The first window goes back under the root after each modal run, also while the submenu
        // is in use; EndRun takes it out.
        if (mTopShown != 0) panel->AddToRoot(*mFirst);
        mMenuRunning = 0;

        if (r == kRunNextPage) {
            // Past the end the pages start again; a page that ends exactly at
            // the end is followed by an empty one.
            mPageOffset += kPageSize;
            // With 12 entries the offset goes from 0 to 12, which shows the empty page, and then
            // to 24, which wraps to 0.
            if (mPageOffset > size) mPageOffset = 0;
            continue;
        }
        // This code and the next-page code are negative too, so both have to be tested before the
        // general r < 0 case below.
        if (r == kRunPickAgain) {
            if (mSubmenuOpen != 0) {
                mSubmenuOpen = 0;
                TrackerReturnToSource();
            }
            result = kRunPickAgain;
            break;
        }
        if (r < 0) {
            // A cancel ends the run at the top level, or in a submenu when the pointer is outside
            // the dead radius. Within that radius it only steps back to the top menu, reopened at
            // the original click point.
            if (mSubmenuOpen == 0 || mSecond->GetPointerDistance() > static_cast<float>(mSecond->GetDeadRadius())) {
                result = kRunNothing;
                break;
            }
            mSubmenuOpen = 0;
            cx = mCentreX;
            cy = mCentreY;
            TrackerReturnToSource();
            continue;
        }
        // The window counts items from the start of its page: item 3 at offset 12 is entry 15. An
        // index past the end, as an empty page could give, is an invalid choice.
        const int32_t i = r + mPageOffset;
        if (i >= size) {
            result = kRunInvalid;
            break;
        }
        const MenuEntry& entry = menu[static_cast<size_t>(i)];
        if (!entry.submenu) {
            if (mSubmenuOpen != 0) TrackerReturnToSource();
            // Adding one keeps list index 0 apart from kRunNothing, which is 0.
            result = entry.listIndex + 1;
            break;
        }
        // Headings exist only at the top level, so i is a position in mMenu here, as CurrentMenu
        // expects.
        mOpenSubmenu = i;
        mSubmenuOpen = 1;
        // Stores where the pointer is now; the next round moves it from there to the submenu's
        // centre.
        if (host != nullptr) host->GetMouseClient(cx, cy);
        TrackerSetTarget(mSecond);
        for (int32_t k = 0; k < firstItems; ++k) mFirst->SetItemVisible(k, false);
        mFirst->Invalidate();
    }
    EndRun(mTopShown != 0);
    return result;
}

// Undoes what RunMenu set up. It relies on mFirst and mSecond being set, and clearing mMenu ends
// the life of every MenuEntry reference taken during the run.
void cObjPickerTool::EndRun(bool shownTop) {
    mOpenSubmenu = -1;
    mSubmenuOpen = 0;
    DetachPointerTracker();
    if (shownTop) {
        mPicker.panel->RemoveFromRoot(*mFirst);
        mFirst->RemoveItemButtons();
    }
    if (mFirstRedraw != 0) mFirst->SetAlwaysRedraw(false);
    if (mSecondRedraw != 0) mSecond->SetAlwaysRedraw(false);
    mFirstRedraw = mSecondRedraw = 0;
    mMenu.clear();
}

// Finds the highlighted entry's action in the list as it is now, then updates the head tilt and,
// in a submenu, the centre of the window. Without a matching record the tilt returns to 0.
void cObjPickerTool::OnMenuHighlight(iPieMenuWindow& window) {
    const std::vector<MenuEntry>& menu = CurrentMenu();
    const int32_t i = window.GetHighlight() + mPageOffset;
    const MenuEntry* entry = i >= 0 && i < static_cast<int32_t>(menu.size()) ? &menu[static_cast<size_t>(i)] : nullptr;
    std::optional<QueuedAction> record = entry != nullptr && !entry->submenu ? FindListed(entry) : std::nullopt;
    cXObject* actorObject = record ? Object(record->actor) : nullptr;
    cXPerson* actor = actorObject != nullptr && actorObject->IsPerson() ? static_cast<cXPerson*>(actorObject) : nullptr;
    float tilt = 0;
    if (record && record->actor != 0) {
        cXObject* target = Object(record->target);
        if (actor != nullptr && target != nullptr) {
            // As autonomy would see it: available, and the mood it would bring.
            TreeTableEntry scratch;
            {
                // The list lives only within this block; the scratch entry and the record's flags
                // are read after it is gone.
                InteractionList list(*actor, target, true);
                list.AddEntry(*record, &scratch);
            }
            // An unavailable action tilts fully to -1; an available one by its score, so 25 gives
            // 0.5.
            tilt = (record->flags & kActionAvailable) == 0 ? -1.0f
                                                          : actor->Curves().ScoreAdvertisements(AdvertisementsOf(scratch)) *
                                                                kMoodTilt;
        }
        // For such an entry params[0] is looked up as a neighbour: first its GUID, then the person
        // index, then the face. If a step fails, the empty portrait is still set.
        if (mSubmenuOpen != 0 && record->params[1] != 0) {
            std::unique_ptr<iPicture> portrait;
            if (iPersonTable* people = mPicker.people) {
                const uint32_t guid = people->GetNeighborGuid(record->params[0]);
                const int32_t index = guid != 0 ? people->FindPersonIndex(guid) : -1;
                if (index >= 0) portrait = people->GetPersonFaceImage(index);
            }
            window.SetCentrePicture(std::move(portrait));
            window.SetTitle(std::string());
            window.LayoutAndPlace();
            window.Invalidate();
        }
    } else if (mSubmenuOpen != 0) {
        // With no action to show, the submenu's centre carries the panel's own image and the text
        // of its heading.
        window.SetCentreImage(mPicker.panel != nullptr ? mPicker.panel->GetCentreImage() : nullptr);
        window.SetTitle(mOpenSubmenu >= 0 && mOpenSubmenu < static_cast<int32_t>(mMenu.size())
                            ? mMenu[static_cast<size_t>(mOpenSubmenu)].text
                            : std::string());
        window.LayoutAndPlace();
        window.Invalidate();
    }
    TrackerAdjustTilt(tilt);
}

// Returns true when a submenu heading was chosen or the order was queued, and false when nothing
// could be queued.
bool cObjPickerTool::OnMenuChoice(iPieMenuWindow& window) {
    // Shift keeps the menu for the next order; Esc or a click outside ends it.
    const bool keepOpen = ShiftDown();
    const std::vector<MenuEntry>& menu = CurrentMenu();
    const int32_t i = window.GetHighlight() + mPageOffset;
    const MenuEntry* entry = i >= 0 && i < static_cast<int32_t>(menu.size()) ? &menu[static_cast<size_t>(i)] : nullptr;
    if (entry != nullptr && entry->submenu) {
        // Ending with the highlight hands the heading's index to RunMenu, which then opens the
        // submenu.
        window.EndWithHighlight();
        return true;
    }
    std::optional<QueuedAction> record = FindListed(entry);
    cXObject* actorObject = record ? Object(record->actor) : nullptr;
    cXPerson* actor = actorObject != nullptr && actorObject->IsPerson() ? static_cast<cXPerson*>(actorObject) : nullptr;
    // Numbered first, so that the queue's copy and the view's notice agree.
    if (actor != nullptr) {
        // A non-null actor means that record holds a value, because the actor was looked up from
        // it.
        record->AssignSerial();
        record->flags |= kActionPlayerOrder;
    }
    if (actor != nullptr && actor->PushAction(*record)) {
        const uint32_t serial = record->serial;
        int32_t x = 0, y = 0;
        if (mPicker.host != nullptr) mPicker.host->GetMouseRoot(x, y);
        const int32_t index = mPicker.people != nullptr && actor->GetDefinition() != nullptr
                                  ? mPicker.people->FindPersonIndex(actor->GetDefinition()->GetGUID())
                                  : -1;
        if (mPicker.host != nullptr) mPicker.host->QueueInteraction(serial, index, x, y);
        // Pick reads this after the run to decide whether the marker made for the click stays.
        mChosen = record;
        // The head nods the order in while the menu stays.
        if (keepOpen) TrackerStartGesture();
        else window.EndWithHighlight();
        return true;
    }
    // With Shift held, a refused order leaves the menu open for another try.
    if (!keepOpen) window.EndWithHighlight();
    if (actor != nullptr) TellRefusal(*actor, record);
    PlayError();
    return false;
}

// Notes the pointer position along with the reason, since PointerLeftRefusal measures from it when
// MouseMove decides whether to hide the text.
void cObjPickerTool::TellRefusal(cXPerson& actor, const std::optional<QueuedAction>& record) {
    if (mPicker.host != nullptr) mPicker.host->RefuseInteraction(actor);
    if (Services().shell == nullptr || !Services().shell->GetMousePosition(mRefusalX, mRefusalY)) mRefusalX = mRefusalY = 0;
    switch (record ? actor.WhyPushRefused(*record) : cXPerson::kPushNoEntry) {
        case cXPerson::kPushNoEntry: ShowText(kTextGone); break;
        case cXPerson::kPushRepeatsRunning: ShowText(kTextRepeatsRunning); break;
        case cXPerson::kPushRepeatsWaiting: ShowText(kTextRepeatsWaiting); break;
        case cXPerson::kPushQueueFull: ShowText(kTextQueueFull); break;
        // Refused for what the person's state was as it chose, even if
        // it changed since.
        default: ShowText(kTextNotNow); break;
    }
}

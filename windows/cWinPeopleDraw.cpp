// The people panel's drawing: background, decoration, mood meter, bar meters
// and the family buttons' overlays.
#include "windows/cWinPeople.h"

#include <algorithm>
#include <cmath>

#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/GZMessageTypes.h"
#include "windows/PeopleResources.h"
#include "windows/WinGridLayout.h"
#include "windows/cWinDescriptionPopup.h"
#include "windows/cWinEditBio.h"
#include "windows/cWinMotive.h"
#include "windows/cWinPieMenuWindow.h"
#include "windows/cWinPersonality.h"
#include "windows/cWinRelationship.h"
#include "windows/cWinSubpanelHouse.h"
#include "windows/cWinSubpanelJob.h"
#include "windows/cWinSubpanelReportCard.h"
#include "windows/iPeoplePanelHost.h"


namespace windows {

// `rect` is in panel coordinates; it is clipped to the panel and then shifted by mBufferArea into
// the buffer. The whole clipped area gets a plain colour first, so the parts the picture does not
// reach, or a panel without a picture, still hold defined pixels.
void cWinPeople::DrawBackgroundPart(const cRZRect& rect) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return;
    const cRZRect area{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width()),
                       std::min(rect.bottom, Height())};
    if (area.right <= area.left || area.bottom <= area.top) return;
    const cRZRect dest{mBufferArea.left + area.left, mBufferArea.top + area.top, mBufferArea.left + area.right,
                       mBufferArea.top + area.bottom};
    buffer->FillRect(buffer->MakeColor(0x18, 0x24, 0x40), dest, &mBufferArea);
    if (mpBackground == nullptr) return;
    // The background picture starts below the panel's top strip; only the
    // part the picture has is copied.
    const cRZRect source{std::max(area.left, 0), std::max(area.top - kTopStrip, 0),
                         std::min(area.right, mpBackground->Width()),
                         std::min(area.bottom - kTopStrip, mpBackground->Height())};
    if (source.right <= source.left || source.bottom <= source.top) return;
    // Adding kTopStrip back undoes the subtraction made for the source, so picture row 0 lands
    // just below the strip and a partial redraw agrees with a full one.
    const int32_t x = mBufferArea.left + source.left, y = mBufferArea.top + source.top + kTopStrip;
    buffer->Blit(*mpBackground, source,
                 {x, y, x + source.right - source.left, y + source.bottom - source.top}, &mBufferArea);
}

// The bar is uncovered, not stretched: BarFill turns the value into a pixel count w, and the left
// w columns are copied at their own size. With w = 25, columns 0 to 24 appear at x to x + 24.
void cWinPeople::DrawBar(cGZBuffer& buffer, cGZBuffer* bitmap, int32_t x, int32_t y, float value, bool personBar) {
    if (bitmap == nullptr) return;
    const int32_t w = BarFill(value, bitmap->Width(), personBar);
    if (w <= 0) return;
    const int32_t dx = mBufferArea.left + x, dy = mBufferArea.top + y;
    buffer.Blit(*bitmap, {0, 0, w, bitmap->Height()}, {dx, dy, dx + w, dy + bitmap->Height()}, &mBufferArea);
}

// The two pictures grow in opposite directions, five rows for each level: the good one is
// uncovered from its bottom row upwards, the bad one from its top row downwards. A level of 3 with
// a good picture 60 rows high copies rows 45 to 59 to panel rows 98 to 112.
void cWinPeople::DrawMoodMeter(cGZBuffer& buffer) {
    const int32_t m = GetMoodLevel();
    auto rows = [&](cGZBuffer* bitmap, int32_t placeY, int32_t count, bool bottom) {
        if (bitmap == nullptr || count <= 0) return;
        const int32_t h = bitmap->Height(), w = bitmap->Width();
        // Five rows a level may exceed the picture's height; without the cap the copy would reach
        // outside the picture.
        count = std::min(count, h);
        const int32_t sourceTop = bottom ? h - count : 0;
        const int32_t y = mBufferArea.top + placeY + (bottom ? h - count : 0);
        const int32_t x = mBufferArea.left + 205;
        buffer.Blit(*bitmap, {0, sourceTop, w, sourceTop + count}, {x, y, x + w, y + count}, &mBufferArea);
    };
    if (m > 0) {
        rows(mpGoodMood, 53, 5 * m, true);
    } else if (m < 0) {
        rows(mpBadMood, 123, 5 * -m, false);
    } else {
        rows(mpGoodMood, 53, 2, true);
        rows(mpBadMood, 123, 2, false);
    }
}

// Someone at home gets the highlight when selected and otherwise no overlay; someone away gets a
// career icon, selected or not. SetOverlay is called with null as well, so a button whose person
// has come home or lost the selection drops its old picture.
void cWinPeople::RefreshOverlays() {
    // The frame marks the person the player directs, whatever the view does
    // (a scroll, a right click on the ground, another storey): the player
    // must always see who the next order is for.
    const int32_t selected = mState.GetSelectedPerson();
    for (int32_t i = 0; i < kFamilyButtons; ++i) {
        cGZWinBtn* button = mFamily[static_cast<size_t>(i)];
        const int32_t person = mFamilyPerson[static_cast<size_t>(i)];
        if (button == nullptr || person < 0) continue;
        cGZBuffer* overlay = nullptr;
        cRZRect source{};
        if (mState.IsPersonAtHome(person)) {
            if (person == selected && mpHighlight != nullptr) {
                overlay = mpHighlight;
                source = {0, 0, mpHighlight->Width(), mpHighlight->Height()};
            }
        } else if (mpJob != nullptr) {
            const int32_t age = mState.GetPersonAge(person);
            // Ages 1 to 17 take icon 11 whatever the job data says; other ages take the job's own
            // track.
            const int32_t track = age > 0 && age < 18 ? 11 : mState.GetPersonJob(person).track;
            overlay = mpJob->GetCareerIcon(track);
            if (overlay != nullptr) source = {0, 0, overlay->Width(), overlay->Height()};
        }
        // An icon sits 4 pixels in from the bottom right corner: 16 pixels wide on a 60-pixel
        // button, it starts at 40. The highlight goes to 0, 0 instead.
        const int32_t x = button->Width() - 4 - (source.right - source.left);
        const int32_t y = button->Height() - 4 - (source.bottom - source.top);
        button->SetOverlay(overlay, source, overlay == mpHighlight ? 0 : x, overlay == mpHighlight ? 0 : y);
    }
}

bool cWinPeople::Update(bool force) {
    if (mState.IsAsianLanguage())
        if (cGZWin* panel = GetTabPanel(mnTab)) panel->InvalidateAll();
    return cGZWin::Update(force);
}

bool cWinPeople::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    RefreshOverlays();
    DrawBackgroundPart({0, kTopStrip, Width(), Height()});
    if (mpDecoration != nullptr) {
        const int32_t x = mBufferArea.left + 193, y = mBufferArea.top + 50;
        buffer->Blit(*mpDecoration, {0, 0, mpDecoration->Width(), mpDecoration->Height()},
                     {x, y, x + mpDecoration->Width(), y + mpDecoration->Height()}, &mBufferArea);
    }
    DrawMoodMeter(*buffer);
    const int32_t selected = mState.GetSelectedPerson();
    // A negative person means no selection. The two meters that describe a person are then left
    // out, while the house meter below is still drawn.
    if (selected >= 0) {
        DrawBar(*buffer, mMeters[2], 301, 55, mState.GetFamilyFriendFraction(), true);
        DrawBar(*buffer, mMeters[1], 301, 87, mState.GetJobProgress(selected), true);
    }
    // The overall figure is scaled by a hundredth, so 75 becomes 0.75.
    DrawBar(*buffer, mMeters[0], 301, 119, static_cast<float>(mState.GetHouseFacts().overall) * 0.01f, false);
    return true;
}

}  // namespace windows

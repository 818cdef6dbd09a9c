/*
 * Shows one motive as a button with a caption, a two-coloured bar and a meter of recent change.
 * Sample reads the motive of each family member into that member's own history, and SelectPerson
 * picks the history the meter shows. SetValue recolours the bar through two fades, which Draw
 * evaluates against the frame clock. SetLanguage must come before Init, which derives the height
 * and the meter's position from it.
 */
#include "windows/cWinMotive.h"

#include <algorithm>
#include <cmath>

#include "gamedata/FrameClock.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

// Moves the shared position on, so motives built one after another each take the next two texts.
// Past the end the text is empty and the position stays.
std::string MotiveTextAt(const std::vector<std::string>& texts, size_t& position) {
    return position < texts.size() ? texts[position++] : std::string();
}

uint32_t MotiveNow() { return FrameClock::Global().GetTime(); }

}  // namespace

cWinMotive::cWinMotive(const std::vector<std::string>& texts, size_t& position, int32_t motive, uint32_t guid1,
                       uint32_t guid2, int32_t frame1, int32_t frame2)
    : mnMotive(motive) {
    mName = MotiveTextAt(texts, position);
    mDescription = MotiveTextAt(texts, position);
    mText = mName.c_str();
    mClient.SetTag("motives");
    mClient.title = mName;
    mClient.text = mDescription;
    mClient.owner = this;
    mClient.guids[0] = guid1;
    mClient.guids[1] = guid2;
    mClient.frames[0] = frame1;
    mClient.frames[1] = frame2;
    mValueFade.Set(ValueColour(0));
    mRemainderFade.Set(RemainderColour(0));
}

cWinMotive::~cWinMotive() = default;

uint32_t cWinMotive::Blend(uint32_t a, uint32_t b, float f) {
    // The weight is rounded to steps of 1/255 first: 0.5 becomes 128/255, so a channel going from
    // 0 to 255 yields 128.
    const double w = std::lround(static_cast<double>(f) * 255.0) / 255.0;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const int32_t ca = static_cast<int32_t>(a >> shift & 0xFF), cb = static_cast<int32_t>(b >> shift & 0xFF);
        const long c = std::lround(ca + (cb - ca) * w);
        out |= static_cast<uint32_t>(std::clamp<long>(c, 0, 255)) << shift;
    }
    return out;
}

namespace {
// Maps -50 to 0, 0 to 0.5 and 50 to 1. The colour is thus at its limit from 50 on, while the bar's
// length keeps growing up to 100.
float MotiveFraction(int32_t value) { return std::clamp((static_cast<float>(value) + 50.0f) * 0.01f, 0.0f, 1.0f); }
}  // namespace

uint32_t cWinMotive::ValueColour(int32_t value) { return Blend(kBase, kFull, MotiveFraction(value)); }

// Runs the other way round: at 50 the rest of the bar has the base colour, at -50 the full empty
// colour.
uint32_t cWinMotive::RemainderColour(int32_t value) { return Blend(kBase, kEmpty, 1.0f - MotiveFraction(value)); }

void cWinMotive::SetLanguage(int32_t language, bool asian) {
    mnLanguage = language;
    mbAsian = asian;
}

// In the Asian layout the 5 pixel high bar ends one row above the bottom edge.
int32_t cWinMotive::BarY() const { return mbAsian ? Height() - 6 : 12; }

bool cWinMotive::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWinBtn::Init();
    if (!cGZWinBtn::Init()) return false;
    const int32_t height = mnLanguage == 19 ? 30 : (mbAsian ? 25 : 20);
    SetArea(mArea.left, mArea.top, mArea.left + 100, mArea.top + height);
    mnToggleKind = 2;
    mnNotifyMode = 1;
    mpDelta = new cWinDeltaMeter;
    mpDelta->SetArea(0, 0, Width(), Height());
    AddChild(mpDelta);
    mpDelta->Init();
    mpDelta->Show();
    // Uses BarY, which depends on the height in the Asian layout, so the area has to be set first.
    mpDelta->SetPoints(BarX() - 20, BarY(), BarX() + 61, BarY());
    mValueFade.Set(ValueColour(mnValue));
    mRemainderFade.Set(RemainderColour(mnValue));
    return true;
}

uint32_t cWinMotive::CurrentValueColour() const { return mValueFade.Current(MotiveNow()); }

uint32_t cWinMotive::CurrentRemainderColour() const { return mRemainderFade.Current(MotiveNow()); }

void cWinMotive::Flash(uint32_t valueRgb, uint32_t remainderRgb) {
    mValueFade.Set(valueRgb);
    mRemainderFade.Set(remainderRgb);
    Invalidate();
}

bool cWinMotive::Draw(bool force) {
    const uint32_t now = MotiveNow();
    // A flash is recognised by its colour alone. The remainder jumps straight back to its normal
    // colour, while the value part fades back. Flash with other colours lasts until the value
    // changes.
    if (mRemainderFade.Ended(now) && mRemainderFade.Current(now) == kFlashRemainder)
        mRemainderFade.Set(RemainderColour(mnValue));
    if (mValueFade.Ended(now) && mValueFade.Current(now) == kFlashValue)
        mValueFade.Start(kFlashValue, ValueColour(mnValue), cWinDeltaMeter::kFadeMs, now);
    if (mpFont != nullptr) {
        const int32_t line = mpFont->GetLineHeight();
        if (mbAsian) {
            const int32_t top = mnLanguage == 20 ? 2 : (mnLanguage == 15 ? 3 : 0);
            mCaptionRect = {0, top, Width(), Height() - 5};
        } else {
            // Centres the line on the top 10 rows, above the bar at 12; a 14 pixel line starts at
            // -2.
            mCaptionRect = {0, (10 - line) / 2, Width(), Height()};
        }
        mbCaptionRectSet = true;
    }
    cGZWinBtn::Draw(force);
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    const int32_t x = mBufferArea.left + BarX(), y = mBufferArea.top + BarY();
    // Values of -100, 0 and 100 fill 0, 30 and 60 pixels; 55 gives 46, as the division drops the
    // rest.
    const int32_t filled = (std::clamp(mnValue, -100, 100) + 100) * 3 / 10;
    auto pixel = [&](uint32_t rgb) { return buffer->MakeColor(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); };
    if (filled > 0) buffer->FillRect4(pixel(mValueFade.Current(now)), x, y, x + filled, y + 5, &mBufferArea);
    if (filled < kBarLength)
        buffer->FillRect4(pixel(mRemainderFade.Current(now)), x + filled, y, x + kBarLength, y + 5, &mBufferArea);
    // A black pixel parts the two colours, drawn over the start of the remainder and left out when
    // only one pixel remains.
    if (kBarLength - filled > 1) buffer->FillRect4(pixel(0), x + filled, y, x + filled + 1, y + 5, &mBufferArea);
    // Each frame of a fade asks for the next one; without this the colour would stop partway.
    if (!mValueFade.Ended(now)) Invalidate();
    return true;
}

// The list only grows, and entry n belongs to family member n.
void cWinMotive::GrowHistories() {
    if (mpHost == nullptr) return;
    const int32_t members = std::max(mpHost->GetFamilyMemberCount(), 0);
    while (mHistories.size() < static_cast<size_t>(members)) mHistories.push_back(mpHost->MakeHistory());
}

int32_t cWinMotive::MemberOf(int32_t person) const {
    if (mpHost == nullptr || person < 0) return -1;
    const int32_t members = mpHost->GetFamilyMemberCount();
    for (int32_t n = 0; n < members; ++n)
        if (mpHost->GetFamilyMemberIndex(n) == person) return n;
    return -1;
}

void cWinMotive::SelectPerson(int32_t person) {
    // Done even when the person stays the same, as the family may have grown.
    GrowHistories();
    if (person == mnPerson) return;
    mnPerson = person;
    const int32_t member = MemberOf(person);
    // A person outside the family has no history, so the meter gets null, but the value is still
    // read for any index from 0 up.
    if (mpDelta != nullptr)
        mpDelta->SetHistory(member >= 0 && static_cast<size_t>(member) < mHistories.size()
                                ? mHistories[static_cast<size_t>(member)].get()
                                : nullptr);
    if (mpHost != nullptr && person >= 0) SetValue(mpHost->GetPersonMotive(person, mnMotive));
}

void cWinMotive::Sample() {
    if (mpHost == nullptr) return;
    GrowHistories();
    const int32_t members = mpHost->GetFamilyMemberCount();
    // Members who are not selected are sampled too, so their history is already there when they
    // are picked.
    for (int32_t n = 0; n < members && static_cast<size_t>(n) < mHistories.size(); ++n) {
        const int32_t person = mpHost->GetFamilyMemberIndex(n);
        if (person >= 0 && mHistories[static_cast<size_t>(n)])
            mHistories[static_cast<size_t>(n)]->Add(mpHost->GetPersonMotive(person, mnMotive));
    }
    if (mnPerson >= 0) SetValue(mpHost->GetPersonMotive(mnPerson, mnMotive));
    if (mpDelta != nullptr) mpDelta->Refresh();
}

void cWinMotive::SetValue(int32_t value) {
    // An unchanged value must not disturb a running flash or fade; a new one replaces both colours
    // at once.
    if (value == mnValue) return;
    Invalidate();
    mnValue = value;
    mValueFade.Set(ValueColour(value));
    mRemainderFade.Set(RemainderColour(value));
}

}  // namespace windows

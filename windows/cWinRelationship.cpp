/*
 * Shows one relationship as a picture, a bar, a number and marks, and writes its hover text.
 * SetPeople asks the host for the pair's value and marks, feeds the delta meter and invalidates on
 * a change; Draw paints from the stored fields. If the shared client currently belongs to this
 * button, a new value also refills it and raises a flag that TakePopupChanged reads and clears.
 * The texts and mark pictures sit in one static record counted by instances: the first constructor
 * reads the texts, Init loads absent pictures, and the last destructor drops both.
 */
#include "windows/cWinRelationship.h"

#include <algorithm>
#include <cmath>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/PeopleResources.h"
#include "windows/cWinDeltaMeter.h"
#include "windows/iPeoplePanelHost.h"

namespace windows {

namespace {

// Shared by every relationship button alive.
struct RelationshipShared {
    // Raised by the constructor and lowered by the destructor; reaching zero frees the texts and
    // marks.
    int32_t instances = 0;
    std::vector<std::string> texts;
    cGZBuffer* marks[2] = {nullptr, nullptr};
};

RelationshipShared& SharedRelationshipState() {
    static RelationshipShared shared;
    return shared;
}

// An index outside the list gives a static empty string, so the returned reference is valid even
// with no texts loaded.
const std::string& RelationshipText(int32_t n) {
    static const std::string empty;
    const auto& texts = SharedRelationshipState().texts;
    return n >= 0 && static_cast<size_t>(n) < texts.size() ? texts[static_cast<size_t>(n)] : empty;
}

// Mixes the three channels separately, with a and b as 0xRRGGBB. Step 0 gives a and step 31 gives
// b exactly; from 156 to 58, step 15 gives 156 - 98 * 15 / 31 = 109.
uint32_t RelationshipMix(cGZBuffer& buffer, uint32_t a, uint32_t b, int32_t step) {
    // 32 steps from a to b.
    uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t shift = 16 - 8 * i;
        const int32_t ca = static_cast<int32_t>(a >> shift & 0xFF), cb = static_cast<int32_t>(b >> shift & 0xFF);
        out[i] = static_cast<uint8_t>(ca + (cb - ca) * std::clamp(step, 0, 31) / 31);
    }
    return buffer.MakeColor(out[0], out[1], out[2]);
}

}  // namespace

cWinRelationship::cWinRelationship(PeoplePopupClient* client, const std::vector<std::string>& texts,
                                   size_t& position)
    : mpClient(client) {
    RelationshipShared& shared = SharedRelationshipState();
    // Only the first live button moves the position, by up to 14. A list that runs out is filled
    // up with empty strings, so the shared vector still has 14 entries.
    if (shared.instances++ == 0) {
        shared.texts.clear();
        for (int32_t i = 0; i < kSharedTexts; ++i)
            shared.texts.push_back(position < texts.size() ? texts[position++] : std::string());
    }
}

cWinRelationship::~cWinRelationship() {
    RelationshipShared& shared = SharedRelationshipState();
    if (--shared.instances == 0) {
        shared.texts.clear();
        for (cGZBuffer*& mark : shared.marks)
            if (mark != nullptr) {
                mark->Release();
                mark = nullptr;
            }
    }
}

int32_t cWinRelationship::LiveInstances() { return SharedRelationshipState().instances; }

// The column width doubles as the value step. A 225-pixel strip has w = 45, so value 0 gives 100 /
// 45 = 2 and value 100 gives 4. Narrower strips reach 5 or more and are clamped, and a strip under
// five pixels returns 0 before the division.
int32_t cWinRelationship::Column(int32_t value, int32_t pictureWidth) {
    const int32_t w = pictureWidth / 5;
    if (w <= 0) return 0;
    return std::clamp((value + 100) / w, 0, 4);
}

// Five points of value make one pixel: 25 gives 125 * 0.2 = 25 of the 40 pixels. Values outside
// -100..100 are held at an empty or full bar.
int32_t cWinRelationship::FilledLength(int32_t value) {
    return std::clamp(static_cast<int32_t>(std::lround((value + 100) * 0.2)), 0, kBarLength);
}

// Upper limits are inclusive: -60 is band 0 and -59 is band 1. Values below -100 also land in band
// 0, while FillPopup leaves the client alone for -1.
int32_t cWinRelationship::Band(int32_t value) {
    for (int32_t b = 1; b <= 5; ++b)
        if (std::lround(b * 40.0 - 100.0) >= value) return b - 1;
    return -1;
}

bool cWinRelationship::Init() {
    // A repeated call stops here, otherwise it would add a second meter.
    if (TestFlag(kGZWinInitialised)) return cGZWinBtn::Init();
    if (!cGZWinBtn::Init()) return false;
    RelationshipShared& shared = SharedRelationshipState();
    // A picture that fails to load stays null; Draw skips it and the next button's Init tries
    // again.
    if (shared.marks[0] == nullptr) shared.marks[0] = LoadPeoplePicture(kFirstMarkImage, true);
    if (shared.marks[1] == nullptr) shared.marks[1] = LoadPeoplePicture(kSecondMarkImage, true);
    // SetHost and SetAsian have to be called before Init, because the height and the history are
    // settled here once. The area is also set before the meter copies its size.
    SetArea(mArea.left, mArea.top, mArea.left + 45, mArea.top + (mbAsian ? 90 : 80));
    if (mpHost != nullptr) mpHistory = mpHost->MakeHistory();
    mpDelta = new cWinDeltaMeter;
    mpDelta->SetArea(0, 0, Width(), Height());
    AddChild(mpDelta);
    mpDelta->Init();
    mpDelta->Show();
    mpDelta->SetPoints(kBarX, kBarY, kBarX + 20, kBarY);
    mpDelta->SetHistory(mpHistory.get());
    return true;
}

bool cWinRelationship::Shutdown() {
    // Forgotten before the base shuts down, so later SetPeople calls skip the meter.
    mpDelta = nullptr;
    return cGZWinBtn::Shutdown();
}

bool cWinRelationship::TakePopupChanged() {
    const bool changed = mbPopupChanged;
    mbPopupChanged = false;
    return changed;
}

void cWinRelationship::SetPeople(int32_t other, int32_t selected) {
    bool changed = false;
    if (other != mnOther || selected != mnSelected) {
        mnOther = other;
        mnSelected = selected;
        // -1 means the sign has not been asked for; FillPopup looks it up for the new person. The
        // meter is cleared too, so its trend does not mix two pairs.
        mnSign = -1;
        if (mpDelta != nullptr) mpDelta->Clear();
        changed = true;
    }
    if (mpHost != nullptr && other >= 0 && selected >= 0 && other != selected) {
        int32_t value = 0, marks = 0;
        if (mpHost->GetRelationship(selected, other, value, marks)) {
            if (value != mnValue) {
                mnValue = value;
                changed = true;
                // The client is shared by the buttons, so only the one that last filled it may
                // rewrite it.
                if (mpClient != nullptr && mpClient->owner == this) {
                    FillPopup();
                    mbPopupChanged = true;
                }
            }
            if (marks != mnMarks) {
                mnMarks = marks;
                changed = true;
            }
            // A sample is added on each successful lookup, changed or not, so the rate of calls
            // sets the spacing of the trend.
            if (mpDelta != nullptr) mpDelta->AddSample(value);
        }
    }
    if (changed) Invalidate();
}

void cWinRelationship::FillPopup() {
    if (mpClient == nullptr) return;
    const int32_t band = Band(mnValue);
    if (band < 0) return;
    std::string title, text;
    if (band < 4) {
        // Shared texts lie in title and body pairs, in a different order from the bands: band 2
        // maps to pair 1, which is texts 2 and 3.
        static constexpr int32_t kPairs[4] = {0, 3, 1, 4};
        title = RelationshipText(2 * kPairs[band]);
        text = RelationshipText(2 * kPairs[band] + 1);
    } else if ((mnMarks & 0xFF) != 0) {
        // The low byte is tested first and wins when both marks are set. The top band without
        // marks uses texts 4 and 5.
        title = RelationshipText(12);
        text = RelationshipText(13);
    } else if ((mnMarks >> 8 & 0xFF) != 0) {
        title = RelationshipText(10);
        text = RelationshipText(11);
    } else {
        title = RelationshipText(4);
        text = RelationshipText(5);
    }
    if (!text.empty()) text += "\n\n";
    if (mpHost != nullptr && mnOther >= 0) {
        text += mpHost->GetPersonName(mnOther);
        const PeopleJob job = mpHost->GetPersonJob(mnOther);
        if (job.hasJob && !job.title.empty()) text += ", " + job.title;
        // Kept for later refills of the same person. A sign of 0 is remembered as well but adds
        // nothing to the text.
        if (mnSign < 0) mnSign = mpHost->GetZodiacSign(mnOther);
        if (mnSign > 0) text += " (" + mpHost->GetZodiacName(mnSign) + ")";
        text += " -- " + mpHost->GetPersonTableText(mnOther);
    }
    mpClient->SetTag("rel.ship");
    mpClient->title = title;
    mpClient->text = text;
    mpClient->owner = this;
    mpClient->guids[0] = mpClient->guids[1] = 0;
    mpClient->imageId = 0;
}

bool cWinRelationship::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr) return true;
    const int32_t ox = mBufferArea.left, oy = mBufferArea.top;
    cGZBuffer* picture = mpHost != nullptr && mnOther >= 0 ? mpHost->GetPersonRelImage(mnOther) : nullptr;
    if (picture != nullptr) {
        const int32_t w = picture->Width() / 5;
        const int32_t column = Column(mnValue, picture->Width());
        const int32_t x = ox + (Width() - w) / 2;
        buffer->Blit(*picture, {column * w, 0, column * w + w, picture->Height()},
                     {x, oy, x + w, oy + picture->Height()}, &mBufferArea);
    }
    const int32_t filled = FilledLength(mnValue);
    // Maps -100..100 to 0..255, so that dividing by 8 gives a mix step of 0..31. Value 60 gives
    // 204: step 25 for the filled part and (255 - 204) / 8 = 6 for the rest.
    const int32_t rounded = static_cast<int32_t>(std::lround((std::clamp(mnValue, -100, 100) + 100) * 1.275));
    const bool lit = IsPointerInside() || GetState() != 0;
    const uint32_t low = lit ? 0xFF0000 : 0x9C3A3A, high = lit ? 0x00FF00 : 0x3A9C4A;
    const int32_t bx = ox + kBarX, by = oy + kBarY;
    if (filled > 0)
        buffer->FillRect4(RelationshipMix(*buffer, low, high, rounded / 8), bx, by, bx + filled, by + kBarHeight,
                          &mBufferArea);
    if (filled < kBarLength)
        buffer->FillRect4(RelationshipMix(*buffer, low, high, (255 - rounded) / 8), bx + filled, by, bx + kBarLength,
                          by + kBarHeight, &mBufferArea);
    // A black divider, one pixel wide, marks where the parts meet. It is left out when one pixel
    // or less is unfilled, as it would cover that whole part.
    if (kBarLength - filled > 1)
        buffer->FillRect4(buffer->MakeColor(0, 0, 0), bx + filled, by, bx + filled + 1, by + kBarHeight, &mBufferArea);
    if (mpFont != nullptr) {
        const int32_t line = mpFont->GetLineHeight();
        const int32_t ty = by + kBarHeight + 1;
        buffer->FillRect4(buffer->MakeColor(0, 0, 0), ox, ty, ox + Width(), ty + line, &mBufferArea);
        const std::string number = std::to_string(mnValue);
        const int32_t tw = mpFont->GetTextWidth(number.c_str(), static_cast<int32_t>(number.size()));
        const CaptionStyle style(*mpFont, GetCaptionColour(mnFrameColumn), false);
        mpFont->DrawText(*buffer, ox + (Width() - tw) / 2, ty, number.c_str(), static_cast<int32_t>(number.size()),
                         &mBufferArea, -1, -1);
    }
    RelationshipShared& shared = SharedRelationshipState();
    // The marks are packed in one number, the first in bits 0 to 7 and the second in bits 8 to 15.
    if ((mnMarks & 0xFF) != 0 && shared.marks[0] != nullptr) {
        cGZBuffer& m = *shared.marks[0];
        buffer->Blit(m, {0, 0, m.Width(), m.Height()},
                     {ox + 5, oy + Height() - m.Height(), ox + 5 + m.Width(), oy + Height()}, &mBufferArea);
    }
    if ((mnMarks >> 8 & 0xFF) != 0 && shared.marks[1] != nullptr) {
        cGZBuffer& m = *shared.marks[1];
        const int32_t x = ox + Width() - 5 - m.Width();
        buffer->Blit(m, {0, 0, m.Width(), m.Height()}, {x, oy + Height() - m.Height(), x + m.Width(), oy + Height()},
                     &mBufferArea);
    }
    return true;
}

}  // namespace windows

/*
 * Puts three labels and a three-part radio control on a centred frame and reports which part is
 * chosen. Build loads the strip, lays out both rows and names the windows for scripts; State and
 * CommandValue then ask the radio itself for its index, so no second copy can go stale. Both rely
 * on Build having succeeded.
 */
#include "TriRadioPage.h"

#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinGame.h"
#include "windows/cWinTriRadio.h"
#include "windows/cWinTriText.h"

bool TriRadioPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    cGZBuffer* strip = nullptr;
    if (!LoadImageByResID(kStripId, strip, 0) || strip == nullptr) {
        error = "no radio strip (picture " + std::to_string(kStripId) + ")";
        return false;
    }
    strip->SetColorKey(strip->MakeColor(255, 0, 255));
    const int32_t w = 300, h = 110;
    const int32_t left = (context.width - w) / 2, top = (context.height - h) / 2;
    auto* frame = new windows::cWinGame();
    frame->SetArea(left, top, left + w, top + h);
    ground.AddChild(frame);
    frame->Init();
    frame->Show();
    auto* labels = new windows::cWinTriText();
    labels->SetFont(context.font);
    labels->SetTexts("Low", "Medium", "High");
    labels->SetArea(20, 20, w - 20, 44);
    frame->AddChild(labels);
    labels->Init();
    labels->Show();
    auto* radio = new windows::cWinTriRadio(strip);
    strip->Release();
    // The radio's buttons sit under the middle of each label.
    const int32_t third = (w - 40) / 3, inset = (third - strip->Width() / 6) / 2;
    // A sixth of the strip counts as one button's width. For a strip 240 wide, third is 260 / 3 =
    // 86 and inset is (86 - 40) / 2 = 23, so the radio runs from 43 to 257.
    radio->SetArea(20 + inset, 56, w - 20 - inset, 86);
    frame->AddChild(radio);
    radio->SetOwner(&ground);
    if (!radio->Init()) {
        error = "the radio control did not start";
        return false;
    }
    radio->Show();
    radio->Select(0);
    mpFrame = frame;
    mpRadio = radio;
    mNamed = {{"triradio", frame}, {"labels", labels}, {"radio", radio}};
    // Adds choice0 to choice2, so a script can press a single button by name.
    for (int32_t i = 0; i < 3; ++i) mNamed["choice" + std::to_string(i)] = radio->GetButton(i);
    return true;
}

std::string TriRadioPage::State(const std::string& name) const {
    if (name == "selected") return std::to_string(mpRadio->GetSelected());
    return "";
}

intptr_t TriRadioPage::CommandValue(intptr_t code, intptr_t source) const {
    // Only a change sent by this page's own radio is turned into an index; the base class answers
    // the rest.
    if (code == windows::cWinTriRadio::kCodeChanged && source == reinterpret_cast<intptr_t>(mpRadio))
        return mpRadio->GetSelected();
    return GameWinPage::CommandValue(code, source);
}

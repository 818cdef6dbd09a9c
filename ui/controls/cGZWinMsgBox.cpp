/*
 * Shows a message with one of four button sets and answers with the command value of the button
 * used. Init does all the layout: it picks a width, makes the buttons, cuts the message into pages
 * if it is too tall for the screen, then sets the final areas. Keys and the auto-answer timeout
 * all end in OnTimer, which presses the chosen button and lets it go one timer later, so they take
 * the same path as a mouse click: OnCommand, then EndDialog. Init must come before BeginModal,
 * which arms the timer and resets the buttons.
 */
#include "ui/controls/cGZWinMsgBox.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "framework/cGZFrameWork.h"
#include "ui/GZMessageTypes.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"

namespace {

// Shared by all message boxes and read in Init, so a change affects only boxes initialised later.
bool gTranslucentWhileDragged = false;
constexpr int32_t kBackgroundImage = 5;
constexpr int32_t kCaptionGap = 8;
// The height of the box beyond title, text and buttons: the edges and gaps between them.
constexpr int32_t kExtraHeight = 56;
// The page button's word until the language's texts give one.
constexpr const char* kMoreWord = "More";

// How many lines the label's text needs at a label width.
int32_t LinesAt(const cGZWinText& label, int32_t width) {
    // Counts at the label's width less its two side margins, the same width CutPages is given, so
    // the count and the pages agree. Without a font the answer is 1.
    cIGZFont* font = label.GetFont();
    if (!font) return 1;
    const char* text = label.GetText().c_str();
    return font->CountLines(text, static_cast<int32_t>(std::strlen(text)), std::max(0, width - 2 * label.GetMarginX()));
}

}  // namespace

// Only stores the settings; the title, label and buttons are made in Init.
cGZWinMsgBox::cGZWinMsgBox(const cRZString& message, const cRZString& title, uint32_t style, bool autoAnswer,
                           int32_t timeoutMs)
    : mMessage(message), mnStyle(style), mnAutoAnswer(autoAnswer ? 1 : 0), mnTimeout(timeoutMs) {
    mText = title;
}

cGZWinMsgBox::~cGZWinMsgBox() {
    // Done here because once the base destructor runs, this class's Shutdown can't be reached any
    // more.
    if (TestFlag(kGZWinInitialised)) Shutdown();
}

void cGZWinMsgBox::SetTranslucentWhileDragged(bool on) { gTranslucentWhileDragged = on; }

void cGZWinMsgBox::SetColours(uint8_t red, uint8_t green, uint8_t blue) {
    mRgb[0] = red;
    mRgb[1] = green;
    mRgb[2] = blue;
    // The sum is worked out as int and then limited, so nothing wraps: 230 + 40 stops at 255, and
    // 20 - 40 stops at 0.
    auto up = [](uint8_t c) { return static_cast<uint8_t>(std::min(255, c + 40)); };
    auto down = [](uint8_t c) { return static_cast<uint8_t>(std::max(0, c - 40)); };
    mnBase = MakeColor(red, green, blue);
    mnLight = MakeColor(up(red), up(green), up(blue));
    mnDark = MakeColor(down(red), down(green), down(blue));
    mnFillColor = mnBase;
    Invalidate();
}

// 1, 2 and 3 count the buttons from the left. In the Yes, No, Cancel set mpThird is No and
// mpSecond is Cancel, so 2 gives mpThird and 3 gives mpSecond. Null means that the set has no such
// button.
cGZSystemButton* cGZWinMsgBox::AutoAnswerButton() const {
    switch (mnAutoAnswer) {
    case 1: return mpFirst;
    case 2: return ButtonSet() == 3 ? mpThird : ButtonSet() == 0 ? nullptr : mpSecond;
    case 3: return ButtonSet() == 3 ? mpSecond : nullptr;
    default: return nullptr;
    }
}

void cGZWinMsgBox::PlaceButtons(int32_t boxWidth, int32_t& needed) {
    const auto n = static_cast<int32_t>(mButtons.size());
    int32_t w = 0, h = 0;
    // All buttons take the size of the largest, so the row is even.
    for (cGZSystemButton* b : mButtons) {
        w = std::max(w, b->Width());
        h = std::max(h, b->Height());
    }
    // The free space is split evenly before, between and after the buttons. Two buttons of 100
    // with 320 between the edges give (320 - 200) / 3 = 40, unless kEdge is larger.
    const int32_t gap = std::max(kEdge, n > 0 ? (boxWidth - n * w - 2 * kEdge) / (n + 1) : kEdge);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = kEdge + gap * (i + 1) + w * i;
        const int32_t bottom = Height() - kEdge;
        mButtons[static_cast<size_t>(i)]->SetArea(x, bottom - h, x + w, bottom);
    }
    // The width this row really takes. When the gap was raised to kEdge it can exceed boxWidth,
    // and Init then widens the box.
    needed = n * (gap + w) + 2 * kEdge + gap;
}

void cGZWinMsgBox::CutPages(int32_t width, int32_t perPage) {
    mPages.clear();
    cIGZFont* font = mpText->GetFont();
    // perPage 0 asks for the whole message as a single page.
    if (!font || perPage <= 0) {
        mPages.push_back(mMessage);
        return;
    }
    // Pages begin where a line of the whole message begins, so each page
    // breaks its lines as the whole message would.
    const char* text = mMessage.c_str();
    const auto length = static_cast<int32_t>(mMessage.size());
    int32_t pageStart = 0, lines = 0;
    for (int32_t start = 0; start < length;) {
        // The cut comes only when another line follows. With perPage 2, five lines give pages of
        // 2, 2 and 1, and four lines give two pages with no empty one after them.
        if (lines == perPage) {
            mPages.emplace_back(mMessage.substr(static_cast<size_t>(pageStart), static_cast<size_t>(start - pageStart)));
            pageStart = start;
            lines = 0;
        }
        // At least one character is taken each time, so the loop ends even when nothing fits the
        // width.
        start += std::max(1, font->FitLine(text + start, length - start, std::max(0, width)));
        ++lines;
    }
    // Adds the rest. An empty message skips the loop and still gets one empty page.
    mPages.emplace_back(mMessage.substr(static_cast<size_t>(pageStart)));
}

void cGZWinMsgBox::ShowPage(int32_t page) {
    // A page out of range leaves the current one showing.
    if (page < 0 || page >= PageCount()) return;
    mnPage = page;
    mpText->SetText(mPages[static_cast<size_t>(page)]);
    // The last page has no next one to turn to.
    if (mpMore) {
        if (page + 1 < PageCount())
            mpMore->Show();
        else
            mpMore->Hide();
    }
    Invalidate();
}

bool cGZWinMsgBox::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWinDlg::Init();
    const bool result = cGZWinDlg::Init();
    // Must precede the title, which takes mnBase as its fill colour.
    SetColours(mRgb[0], mRgb[1], mRgb[2]);
    cIGZWinCtrlMgr* ctrl = GetWinCtrlMgr();
    // 1. Dragging, the frame image.
    if (gTranslucentWhileDragged) SetDragTranslucency(true, 128);
    SetFlag(kGZWinDraggable, true);
    mpBackground = ctrl->GetImage(kBackgroundImage);
    // 2. The title.
    int32_t width = kNarrowest, titleWidth = 0, titleHeight = 0;
    if (!mText.empty()) {
        mpTitle = ctrl->CreateText(0, mText);
        mpTitle->SetOpaque(true);
        mpTitle->SetFillColor(mnBase);
        titleWidth = mpTitle->Width();
        titleHeight = mpTitle->Height();
        width = std::max(kNarrowest, titleWidth + 2 * kEdge);
    }
    // The screen the box must fit on; without one nothing bounds it.
    cGZWinMgrW95* mgr = GZWinMgr();
    cGZWin* screen = mgr ? mgr->GetRootWin() : nullptr;
    const int32_t widest = screen ? screen->Width() - 2 * kScreenMargin : INT32_MAX;
    const int32_t tallest = screen ? screen->Height() - 2 * kScreenMargin : INT32_MAX;
    // 3. The message: wider in two steps at most while it needs more lines.
    mpText = ctrl->CreateText(0, mMessage);
    mpText->SetTextFlag(cGZWinText::kFlagWrap, true);
    mpText->SetAlignment(0);
    // A message that needs more than one line widens the box by half, and by a third more if it
    // still does: 300 becomes 450, then 600. Beyond that it wraps.
    if (LinesAt(*mpText, width - 2 * kEdge) > 1) {
        width += width / 2;
        if (LinesAt(*mpText, width - 2 * kEdge) > 1) width = width * 4 / 3;
    }
    const int32_t textWidth = std::min(width, widest) - 2 * kEdge;
    // 4. The buttons of the set.
    static const std::vector<int32_t> kSets[4] = {{kIdOk}, {kIdOk, kIdCancel}, {kIdYes, kIdNo}, {kIdYes, kIdNo, kIdCancel}};
    // ButtonSet() picks the row: 0 OK, 1 OK and Cancel, 2 Yes and No, 3 Yes, No and Cancel.
    for (int32_t id : kSets[ButtonSet()]) {
        cGZSystemButton* button = ctrl->CreateSystemButton(id, GetButtonLabel(id));
        mButtons.push_back(button);
        AddChild(button);
    }
    // Fixed before More can join mButtons, so More never counts as an answer. With one button,
    // first and second are the same, and Escape then answers OK.
    mpFirst = mButtons.front();
    mpSecond = mButtons.size() == 1 ? mButtons.front() : mButtons.size() == 3 ? mButtons[2] : mButtons[1];
    mpThird = mButtons.size() == 3 ? mButtons[1] : nullptr;
    // The button BeginModal's timer will press; null when there is no automatic answer.
    mpChosen = AutoAnswerButton();
    // 5 and 6. The box around title, text and buttons, no wider than the
    // screen (a title longer than that is cut at the box's edge).
    cIGZFont* font = mpText->GetFont();
    const int32_t lineHeight = font ? std::max(1, font->GetLineHeight()) : 0;
    const int32_t buttonHeight = mpFirst->Height();
    int32_t needed = 0, boxWidth = 0, labelWidth = 0;
    // Finds the box width from the buttons, the text and the title. Only the buttons may push it
    // past the screen limit. Their vertical places are provisional here, as the box has no height
    // yet.
    auto fitWidth = [&] {
        PlaceButtons(std::min(width, widest), needed);
        boxWidth = std::max(needed, textWidth + 2 * kEdge);
        if (mpTitle) boxWidth = std::max(boxWidth, titleWidth + 2 * kEdge);
        boxWidth = std::min(boxWidth, std::max(widest, needed));
        labelWidth = boxWidth - 2 * kEdge;
    };
    fitWidth();
    const int32_t around = titleHeight + buttonHeight + kExtraHeight + 2 * mpText->GetMarginY();
    int32_t lines = LinesAt(*mpText, labelWidth);
    // The lineHeight test leaves a label without a font on one page and keeps the division below
    // from dividing by 0.
    if (lineHeight > 0 && around + lines * lineHeight > tallest) {
        // Too tall for the screen: a page at a time, turned by More.
        const cRZString& more = GetButtonLabel(kIdMore);
        mpMore = ctrl->CreateSystemButton(kIdMore, more.empty() ? cRZString(kMoreWord) : more);
        mButtons.push_back(mpMore);
        AddChild(mpMore);
        // One more button may widen the box, and the pages must be cut at the final label width.
        fitWidth();
        // With 400 to fit in, 110 taken by the rest and lines of 16, a page holds 290 / 16 = 18
        // lines. It is at least 1, however small the screen.
        lines = std::max(1, (tallest - around) / lineHeight);
        CutPages(labelWidth - 2 * mpText->GetMarginX(), lines);
    } else {
        CutPages(labelWidth - 2 * mpText->GetMarginX(), 0);
    }
    const int32_t textHeight = lines * lineHeight + 2 * mpText->GetMarginY();
    const int32_t boxHeight = titleHeight + textHeight + buttonHeight + kExtraHeight;
    cGZWin::SetArea(0, 0, boxWidth, boxHeight);
    // Run again because the buttons stand on the bottom edge, which is known only now that the box
    // has its height.
    PlaceButtons(boxWidth, needed);
    int32_t textTop = kEdge;
    if (mpTitle) {
        mpTitle->SetArea(kEdge, kEdge, kEdge + labelWidth, kEdge + titleHeight);
        AddChild(mpTitle);
        textTop = kEdge + titleHeight + kCaptionGap;
    }
    mpText->SetArea(kEdge, textTop, kEdge + labelWidth, textTop + textHeight);
    AddChild(mpText);
    ShowPage(0);
    // 7. Its own buffer, centred on the root, presented every frame.
    SetOwnBuffer(true);
    if (screen) CenterInRect(screen->GetArea());
    mnFillColor = mnBase;
    SetFlag(kGZWinAlwaysRedraw, true);
    return result;
}

bool cGZWinMsgBox::Shutdown() {
    // Stops a pending press or automatic answer from reaching a box that has been shut down.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    return cGZWinDlg::Shutdown();
}

bool cGZWinMsgBox::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (!buffer) return false;
    const cRZRect& r = mBufferArea;
    if (mpBackground) {
        // The image is a 3 x 3 grid of frame pieces and this is the size of one: a 96 x 48 image
        // gives 32 x 16.
        const cRZRect third{0, 0, mpBackground->Width() / 3, mpBackground->Height() / 3};
        return buffer->FrameBlit(*mpBackground, third, r, true);
    }
    buffer->FillRect(mnBase, r);
    // One-pixel edges, light at the top and left and dark at the right and bottom. The dark ones
    // come last and take the corners they share with the light ones.
    buffer->FillRect4(mnLight, r.left, r.top, r.right, r.top + 1);
    buffer->FillRect4(mnLight, r.left, r.top, r.left + 1, r.bottom);
    buffer->FillRect4(mnDark, r.right - 1, r.top, r.right, r.bottom);
    buffer->FillRect4(mnDark, r.left, r.bottom - 1, r.right, r.bottom);
    return true;
}

void cGZWinMsgBox::Choose(cGZSystemButton* button) {
    // While a button is being held down a second choice is ignored, so the release goes to the
    // button that was pressed.
    if (mbPressing || !button) return;
    mpChosen = button;
    // Called directly to start the press at once; the timer it sets does the release.
    OnTimer(0);
}

bool cGZWinMsgBox::OnKeyDown(uint32_t key, uint32_t modifiers) {
    // 13 is Enter and 27 is Escape. Escape chooses Cancel where the set has one, No in the Yes and
    // No set, and OK when it stands alone.
    if (key == 13) {
        Choose(mpFirst);
        return true;
    }
    if (key == 27) {
        Choose(mpSecond);
        return true;
    }
    return cGZWinDlg::OnKeyDown(key, modifiers);
}

bool cGZWinMsgBox::OnChar(uint8_t ch) {
    const int set = ButtonSet();
    // Only these two sets have Yes and No to type for.
    if (set == 2 || set == 3) {
        const int typed = std::tolower(ch);
        // The cast matters: std::tolower is undefined for a negative char.
        if (typed == std::tolower(static_cast<unsigned char>(GetButtonHotkey(kIdYes)))) {
            Choose(mpFirst);
            return true;
        }
        if (typed == std::tolower(static_cast<unsigned char>(GetButtonHotkey(kIdNo)))) {
            // No is the second button of two, but mpThird in the set of three.
            Choose(set == 2 ? mpSecond : mpThird);
            return true;
        }
    }
    return cGZWinDlg::OnChar(ch);
}

// Runs in two steps told apart by mbPressing: the first call presses mpChosen and sets a short
// timer, the next lets it go. If the button or the manager is gone, the press is dropped.
bool cGZWinMsgBox::OnTimer(intptr_t) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mpChosen || !mgr || !mgr->IsWin(mpChosen)) {
        mbPressing = false;
        return true;
    }
    if (!mbPressing) {
        // Shown pressed now, clicked when the press has lasted 200 ms.
        mbPressing = true;
        mpChosen->DoMessage({kGZMsgLButtonDown, 0, 0, 0});
        // Clears a waiting auto-answer timer, so only the short one for the release is left.
        mgr->KillTimer(this);
        mgr->SetTimer(this, kPressMs, 0);
    } else {
        mgr->KillTimer(this);
        // Reset before the release is sent, so whatever the click sets off finds no press under
        // way.
        mbPressing = false;
        mpChosen->DoMessage({kGZMsgLButtonUp, 0, 0, 0});
    }
    return true;
}

bool cGZWinMsgBox::OnCommand(intptr_t code, intptr_t source) {
    auto* child = reinterpret_cast<cGZWin*>(source);
    // Anything but a click (code 1) from a present child is refused, before the pointer is used.
    if (code != 1 || std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end()) return false;
    // More turns the page and answers nothing.
    if (child == mpMore) {
        ShowPage(mnPage + 1);
        return true;
    }
    // The first button command ends the box; any later ones are too late.
    if (mnCommandsSeen++ == 0) EndDialog(static_cast<int32_t>(child->GetCommandValue()));
    return true;
}

void cGZWinMsgBox::BeginModal() {
    cGZWinDlg::BeginModal();
    // Lets each modal run take one answer again; OnCommand ignores all but the first.
    mnCommandsSeen = 0;
    mbPressing = false;
    cGZWinMgrW95* mgr = GZWinMgr();
    // An automatic answer needs both a chosen mode and a positive timeout.
    if (mgr && mnAutoAnswer != 0 && mnTimeout > 0) mgr->SetTimer(this, static_cast<uint32_t>(mnTimeout), 0);
    for (cGZSystemButton* b : mButtons) {
        b->SetState(0);
        b->mnNotifyMode = 0;
    }
}

void cGZWinMsgBox::EndModal() {
    cGZWinDlg::EndModal();
    // An answer by hand can leave the auto-answer timer running, so it is stopped here.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
}

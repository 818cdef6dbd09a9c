/*
 * Runs a dialog with a message and, where asked for, a title, a picture, a text field and buttons,
 * sized so that its proportions come near a wanted aspect. The caller adds the parts before
 * BeginModal, which has Layout measure them, SearchWidth try widths through Arrange, Apply move
 * the windows and Place choose the position. Clicks, key shortcuts and the automatic press end in
 * OnCommand, which passes on one answer; AnswerWith goes past the button but shares the click
 * count. Shortcuts and the automatic press also share mnAutoId, mbPressing and a single timer.
 */
#include "windows/cWinPictureDialog.h"

#include <algorithm>
#include <cmath>

#include "framework/cGZFrameWork.h"
#include "ui/cGZWinMgrW95.h"
#include "ui/controls/cGZSystemButton.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinText.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/cWinTextWrap.h"

namespace windows {

namespace {

// Doublings of the message width looked for before the search gives up on
// reaching the aspect (a message of one long word never narrows).
constexpr int32_t kPictureDialogMostDoublings = 12;
constexpr int32_t kPictureDialogMostSteps = 9;
constexpr int32_t kPictureDialogCloseInset = 5;
constexpr int32_t kPictureDialogTextLength = 64;
constexpr int32_t kPictureDialogPictureSide = 45;
constexpr intptr_t kPictureDialogPressTimer = 1;
constexpr intptr_t kPictureDialogCodeEnter = 23;

float PictureDialogMiss(float ratio) { return std::fabs(ratio - cWinPictureDialog::kAspect); }

}  // namespace

// The language's own word for a box's answer (the framework's button words).
const char* cWinPictureDialog::AnswerWord(int32_t id) {
    return id >= 1 && id <= 4 ? GetButtonLabel(id).c_str() : "";
}

// Works out the positions for one trial width, in the dialog's own coordinates, without moving the
// dialog. Its one outside effect is the messageHeight callback, which may resize the message. The
// requested width is not binding: a title beside the picture, or the row of buttons, can force a
// wider one.
cWinPictureDialog::Arrangement cWinPictureDialog::Arrange(const ArrangeInput& in, int32_t messageWidth) {
    Arrangement a;
    int32_t least = in.titleWidth > 0 ? in.pictureWidth + in.titleWidth + 2 * kMargin
                                      : (in.pictureWidth > 0 ? in.pictureWidth : 100);
    int32_t buttons = 0;
    for (const auto& [w, h] : in.buttons) buttons += w + kButtonSpace;
    least = std::max(least, buttons);
    const int32_t width = std::max(messageWidth, least);
    const int32_t left = in.borderX + kMargin;
    int32_t top = in.borderY + kMargin;
    if (in.titleWidth > 0) {
        a.titleTop = top;
        if (in.pictureWidth > 0) {
            const int32_t narrow = width - in.pictureWidth - 2 * kMargin;
            a.titleLeft = in.pictureWidth + in.borderX + 2 * kMargin + (narrow - in.titleWidth) / 2;
        } else {
            a.titleLeft = left + (width - in.titleWidth) / 2;
        }
        // Layout computes the same message top by itself for the picture's cutout, so the two have
        // to change together.
        top = a.titleTop + in.titleHeight + 2 * kMargin;
    }
    const int32_t messageHeight = in.messageHeight ? in.messageHeight(width) : 0;
    a.message = {left, top, left + width, top + messageHeight};
    int32_t row = a.message.bottom + 2 * kMargin;
    if (in.textField) {
        a.textField = {left, a.message.bottom + kMargin, left + width, a.message.bottom + kMargin + kTextFieldHeight};
        row = a.textField.bottom + 3 * kMargin;
    }
    const int32_t count = static_cast<int32_t>(in.buttons.size());
    int32_t sum = 0;
    for (const auto& [w, h] : in.buttons) sum += w;
    // The free width is split evenly around the buttons. With a width of 300 and buttons of 80 and
    // 60 the gap is 160 / 3 = 53, so they start 53 and 186 pixels from the left.
    int32_t gap = (width - sum) / (count + 1);
    if (gap < 0) gap = kMargin;
    int32_t before = 0;
    for (int32_t i = 0; i < count; ++i) {
        a.buttons.emplace_back(left + gap * (i + 1) + before, row);
        before += in.buttons[static_cast<size_t>(i)].first;
    }
    const int32_t bottom = row + (count > 0 ? in.buttons[0].second : 0) + kMargin;
    a.width = width + 2 * (in.borderX + kMargin);
    a.height = bottom + in.borderY;
    return a;
}

// Relies on the ratio rising as the message gets wider. Doubling looks for a width at or above the
// aspect, halving for one at or below it, and bisection closes in between them. A trial goes
// through Arrange and rewraps the message, which is left at the last width tried, so the caller
// must arrange once more with the result.
int32_t cWinPictureDialog::SearchWidth(const ArrangeInput& in, int32_t start) {
    auto ratio = [&](int32_t w) { return Arrange(in, w).Ratio(); };
    const float first = ratio(start);
    if (PictureDialogMiss(first) <= kAspectTolerance) return start;
    int32_t upper = start;
    for (int32_t n = 0; ratio(upper) < kAspect && n < kPictureDialogMostDoublings; ++n) upper *= 2;
    int32_t lower = start;
    for (int32_t n = 0; ratio(lower) > kAspect && n < kPictureDialogMostSteps && lower > 1; ++n) lower /= 2;
    // Starting from 200 and 400 the distance goes 200, 100, 50, 25 and then 12 or 13, which is
    // within 20, so it ends after four steps.
    for (int32_t n = 0; upper - lower > 20 && n < kPictureDialogMostSteps; ++n) {
        const int32_t middle = (lower + upper) / 2;
        if (ratio(middle) >= kAspect) upper = middle;
        else lower = middle;
    }
    return PictureDialogMiss(ratio(upper)) > PictureDialogMiss(ratio(lower)) ? lower : upper;
}

// Coordinates are relative to an area of sw by sh. The centred position is set first and stays
// when no rectangle is given or, outside the corner mode, when the rectangle is out of the way.
void cWinPictureDialog::Place(int32_t mode, const cRZRect* rect, int32_t w, int32_t h, int32_t sw, int32_t sh,
                              int32_t& left, int32_t& top) {
    left = (sw - w) / 2;
    top = (sh - h) / 2;
    if (rect == nullptr || mode == kCentred) return;
    const cRZRect& r = *rect;
    if (mode == kInCorner) {
        const int32_t cx = sw / 2, cy = sh / 2;
        const cRZRect quarters[4] = {{0, 0, cx, cy}, {cx, 0, sw, cy}, {0, cy, cx, sh}, {cx, cy, sw, sh}};
        int32_t best = 0;
        int64_t bestArea = 0;
        // The quarter sharing the most area with the rectangle decides which of its corners the
        // dialog is aligned to. In 800 by 600, a rectangle from 500, 50 to 700, 200 lies top
        // right, so the dialog's right edge goes to 700 and its top to 50. A tie keeps the earlier
        // quarter, and no overlap at all means top left.
        for (int32_t q = 0; q < 4; ++q) {
            const int64_t iw = std::min(r.right, quarters[q].right) - std::max(r.left, quarters[q].left);
            const int64_t ih = std::min(r.bottom, quarters[q].bottom) - std::max(r.top, quarters[q].top);
            const int64_t area = iw > 0 && ih > 0 ? iw * ih : 0;
            if (area > bestArea) {
                best = q;
                bestArea = area;
            }
        }
        left = best % 2 == 0 ? r.left : r.right - w;
        top = best < 2 ? r.top : r.bottom - h;
        return;
    }
    const bool overlaps = left - 5 < r.right && left + w + 5 > r.left && top - 5 < r.bottom && top + h + 5 > r.top;
    if (!overlaps) return;
    // Above is tried before below, with 5 pixels to the rectangle and at least 5 to the edge: a
    // dialog 100 high and a rectangle starting at 120 give a top of 15.
    if (h + 10 <= r.top) {
        top = r.top - 5 - h;
    } else if (r.bottom + h + 10 < sh) {
        top = r.bottom + 5;
    } else {
        // Neither side has room, so the one leaving more of the dialog uncovered is taken. For a
        // dialog 200 high in an area of 400 and a rectangle from 150 to 300, 145 rows stay clear
        // at the top and 95 at the bottom, so top becomes 5. Equal areas go to the bottom.
        const int64_t above = static_cast<int64_t>(w) * (std::min(r.top, h + 5) - 5);
        const int64_t below = static_cast<int64_t>(w) * (sh - 5 - std::max(r.bottom, sh - 5 - h));
        top = below >= above ? sh - 5 - h : 5;
    }
}

cWinPictureDialog::cWinPictureDialog() : mpMessage(new cWinTextWrap()) {}

cWinPictureDialog::~cWinPictureDialog() {
    Shutdown();
    // A message never added to the tree is still ours.
    if (mpMessage != nullptr && mpMessage->GetParent() == nullptr) delete mpMessage;
}

void cWinPictureDialog::SetTitle(const std::string& text) {
    if (mpTitle == nullptr) {
        mpTitle = new cGZWinText();
        mpTitle->SetId(static_cast<uint32_t>(-1));
        AddChild(mpTitle);
        mpTitle->Init();
        cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
        if (cIGZFont* font = controls ? controls->GetFont(cIGZWinCtrlMgr::kFontDialog) : nullptr) mpTitle->SetFont(font);
        mpTitle->SetAlignment(0);
        mpTitle->SetMargins(0, 0);
        // One line, as wide as its words.
        mpTitle->SetTextFlag(cGZWinText::kFlagWrap, false);
    }
    mpTitle->SetText(cRZString(text.c_str()));
    mpTitle->SizeToText();
}

void cWinPictureDialog::AddButton(const std::string& caption, int32_t id) {
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    cGZSystemButton* button = controls ? controls->CreateSystemButton(id, cRZString(caption.c_str())) : nullptr;
    if (button == nullptr) return;
    if (button->Width() < kMinButtonWidth)
        button->SetArea(button->GetArea().left, button->GetArea().top, button->GetArea().left + kMinButtonWidth,
                        button->GetArea().bottom);
    button->SetId(static_cast<uint32_t>(id));
    button->SetOneShot(true);
    AddChild(button);
    button->SetOwner(this);
    button->Init();
    mButtons.push_back(button);
    // The match is on the caption, not on the id: a button carrying the framework's word for
    // answer 4 reacts to y, and one with the word for answer 2 to n, whatever id it reports.
    if (caption == AnswerWord(4)) mShortcuts.push_back({id, 0, 'y'});
    else if (caption == AnswerWord(2)) mShortcuts.push_back({id, 0, 'n'});
}

// Only the first close button is kept. It stays out of mButtons, so it takes no place in the
// button row, yet FindButton finds it among the children.
void cWinPictureDialog::AddCloseButton(int32_t id, int32_t imageId) {
    if (mpClose != nullptr) return;
    cGZBuffer* image = nullptr;
    if (!LoadImageByResID(imageId, image, 0) || image == nullptr) return;
    image->SetColorKey(image->MakeColor(255, 0, 255));
    mpClose = new cGZWinBtn();
    mpClose->SetImageStrip(image, 4, 1);
    image->Release();
    mpClose->SetOneShot(true);
    mpClose->SetId(static_cast<uint32_t>(id));
    AddChild(mpClose);
    mpClose->SetOwner(this);
    mpClose->Init();
}

void cWinPictureDialog::AddTextField(const std::string& text, int32_t id) {
    if (mpTextField != nullptr) return;
    mpTextField = new cGZWinTextEdit2();
    // A first size, so that its lines are laid out from the start.
    mpTextField->SetArea(0, 0, kStartWidth, kTextFieldHeight);
    AddChild(mpTextField);
    mpTextField->SetOwner(this);
    mpTextField->Init();
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr(); controls && controls->GetFont(0))
        mpTextField->SetFont(controls->GetFont(0));
    mpTextField->SetColors(MakeColor(255, 255, 255), MakeColor(0, 0, 0), MakeColor(0, 0, 0));
    mpTextField->SetTextColor(MakeColor(0, 0, 0));
    mpTextField->SetLineMode(1);
    mpTextField->SetMaxLength(kPictureDialogTextLength);
    mpTextField->SetText(text, true, false);
    mpTextField->SetId(static_cast<uint32_t>(id));
}

bool cWinPictureDialog::GetTextFieldText(int32_t, std::string& out) const {
    if (mpTextField == nullptr) return false;
    out = mpTextField->GetBytes();
    return true;
}

void cWinPictureDialog::SetPicture(cGZBuffer* picture, bool owns) {
    SetPictureRect(picture, picture ? cRZRect{0, 0, picture->Width(), picture->Height()} : cRZRect{}, owns);
}

// With `owns` the dialog takes over the caller's reference and gives it up at the next call or in
// Shutdown; without it the picture must stay alive for as long as the dialog shows it.
void cWinPictureDialog::SetPictureRect(cGZBuffer* picture, const cRZRect& rect, bool owns) {
    if (mpPicture != nullptr && mbOwnsPicture) mpPicture->Release();
    mpPicture = picture;
    mPictureRect = rect;
    mbOwnsPicture = owns;
}

// Each call adds a paragraph, an empty line after the one before.
void cWinPictureDialog::SetMessage(const std::string& text) { mpMessage->AppendText(text); }

// Only stores the values; BeginModal starts the timer, and a period of 0 or less means no
// automatic press.
void cWinPictureDialog::SetAutoPress(int32_t id, int32_t periodMs) {
    mnAutoId = id;
    mnAutoPeriod = periodMs;
}

void cWinPictureDialog::AddKeyShortcut(int32_t id, int32_t key) { mShortcuts.push_back({id, key, 0}); }

// The rectangle is copied, so the caller's may go away. The two modes that need one fall back to
// centred without it.
void cWinPictureDialog::SetPlacement(int32_t mode, const cRZRect* rect) {
    mnPlacement = (mode == kInCorner || mode == kClearOf) && rect == nullptr ? kCentred : mode;
    if (rect != nullptr) mPlacementRect = *rect;
}

cGZWinBtn* cWinPictureDialog::FindButton(int32_t id) const {
    for (cGZWin* child : GetChildren())
        if (child->GetId() == static_cast<uint32_t>(id))
            if (auto* button = dynamic_cast<cGZWinBtn*>(child)) return button;
    return nullptr;
}

// Shows the press on screen instead of answering directly: calling OnTimer pushes the button down
// now, and the timer releases it after kPressMs. The id and period from SetAutoPress are
// overwritten. Another press is refused until this one is released.
bool cWinPictureDialog::PressButton(int32_t id) {
    if (FindButton(id) == nullptr || mbPressing) return false;
    mnAutoId = id;
    mnAutoPeriod = 1;
    OnTimer(kPictureDialogPressTimer);
    return true;
}

// Answers at once, without the button moving. Raising mnClicks makes OnCommand swallow a click
// that comes later.
bool cWinPictureDialog::AnswerWith(int32_t id) {
    if (FindButton(id) == nullptr || mnClicks > 0) return false;
    ++mnClicks;
    Answer(id);
    return true;
}

bool cWinPictureDialog::Init() {
    if (TestFlag(kGZWinInitialised)) return cGZWinDlg::Init();
    SetOwnBuffer(true);
    SetFlag(4, true);
    cIGZWinCtrlMgr* controls = GetWinCtrlMgr();
    mpFrame = controls ? controls->GetImage(5) : nullptr;
    // The manager's image is shared, so a reference is added to balance the Release in Shutdown,
    // which a loaded image goes through as well.
    if (mpFrame != nullptr) mpFrame->AddRef();
    // Without the control manager's frame the game windows' frame serves.
    else if (!LoadImageByResID(kFramePictureId, mpFrame, 0)) mpFrame = nullptr;
    if (mpMessage->GetParent() == nullptr) AddChild(mpMessage);
    mpMessage->Init();
    if (!LoadImageByResID(kPictureFrameId, mpPictureFrame, 0)) mpPictureFrame = nullptr;
    return cGZWinDlg::Init();
}

bool cWinPictureDialog::Shutdown() {
    // A dialog that was never initialised leaves here with mpMessage intact, and the destructor
    // then deletes it.
    if (!TestFlag(kGZWinInitialised)) return true;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    SetOwnBuffer(false);
    if (mpPicture != nullptr && mbOwnsPicture) mpPicture->Release();
    mpPicture = nullptr;
    if (mpPictureFrame != nullptr) mpPictureFrame->Release();
    mpPictureFrame = nullptr;
    if (mpFrame != nullptr) mpFrame->Release();
    mpFrame = nullptr;
    mpTitle = nullptr;
    mpClose = nullptr;
    mpTextField = nullptr;
    mButtons.clear();
    const bool done = cGZWinDlg::Shutdown();
    // The message was in the child tree, so the pointer is cleared to keep the destructor from
    // touching it. From here on SetMessage and Init must not be called, as both use it.
    mpMessage = nullptr;
    return done;
}

void cWinPictureDialog::PictureSize(int32_t& w, int32_t& h) const {
    w = h = 0;
    if (mpPicture == nullptr) return;
    w = mPictureRect.right - mPictureRect.left;
    h = mPictureRect.bottom - mPictureRect.top;
    // A face-sized picture counts with its frame.
    if (w == kPictureDialogPictureSide && h == kPictureDialogPictureSide && mpPictureFrame != nullptr) {
        w = mpPictureFrame->Width();
        h = mpPictureFrame->Height();
    }
}

cWinPictureDialog::ArrangeInput cWinPictureDialog::Input() const {
    ArrangeInput in;
    in.borderX = mpFrame ? mpFrame->Width() / 3 : 0;
    in.borderY = mpFrame ? mpFrame->Height() / 3 : 0;
    PictureSize(in.pictureWidth, in.pictureHeight);
    if (mpTitle != nullptr && !mpTitle->GetText().empty()) {
        in.titleWidth = mpTitle->Width();
        in.titleHeight = mpTitle->Height();
    }
    in.textField = mpTextField != nullptr;
    for (cGZWinBtn* b : mButtons) in.buttons.emplace_back(b->Width(), b->Height());
    cWinTextWrap* message = mpMessage;
    in.messageHeight = [message](int32_t width) {
        // Bottom is passed equal to top: the message finds its own height from the width, and
        // Height reads it back.
        message->SetArea(message->GetArea().left, message->GetArea().top, message->GetArea().left + width,
                         message->GetArea().top);
        return message->Height();
    };
    return in;
}

void cWinPictureDialog::Apply(const Arrangement& a) {
    SetArea(GetArea().left, GetArea().top, GetArea().left + a.width, GetArea().top + a.height);
    mpMessage->SetArea(a.message.left, a.message.top, a.message.right, a.message.top);
    if (mpTitle != nullptr && !mpTitle->GetText().empty()) {
        mpTitle->SetArea(a.titleLeft, a.titleTop, a.titleLeft + mpTitle->Width(), a.titleTop + mpTitle->Height());
        mpTitle->Show();
    }
    if (mpTextField != nullptr) mpTextField->SetArea(a.textField.left, a.textField.top, a.textField.right, a.textField.bottom);
    for (size_t i = 0; i < mButtons.size() && i < a.buttons.size(); ++i) {
        cGZWinBtn* b = mButtons[i];
        b->SetArea(a.buttons[i].first, a.buttons[i].second, a.buttons[i].first + b->Width(), a.buttons[i].second + b->Height());
        b->Show();
    }
}

void cWinPictureDialog::Layout() {
    ArrangeInput in = Input();
    SetArea(GetArea().left, GetArea().top, GetArea().left + kStartWidth, GetArea().top + kStartHeight);
    const int32_t messageTop = in.titleWidth > 0 ? in.borderY + in.titleHeight + 3 * kMargin : in.borderY + kMargin;
    mpMessage->SetArea(in.borderX + kMargin, messageTop, in.borderX + kMargin + 1, messageTop);
    // Lines level with the picture have to keep clear of it. The cutout's height counts from the
    // message top, so a title shortens it: a picture 80 high with a title of 20 leaves 60, and
    // without a title 80 plus two margins.
    if (in.pictureWidth > 0)
        mpMessage->SetCutout(in.pictureWidth + 2 * kMargin, in.pictureHeight + in.borderY + 3 * kMargin - messageTop);
    // The cutout has to be in place before the search, because it changes the heights being
    // measured.
    const int32_t width = SearchWidth(in, kStartWidth - 2 * (in.borderX + kMargin));
    Apply(Arrange(in, width));
    if (mpClose != nullptr) {
        const int32_t left = Width() - kPictureDialogCloseInset - mpClose->Width();
        mpClose->SetArea(left, kPictureDialogCloseInset, left + mpClose->Width(), kPictureDialogCloseInset + mpClose->Height());
        mpClose->Show();
    }
}

void cWinPictureDialog::StartAutoTimer() {
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && mnAutoPeriod > 0)
        mgr->SetTimer(this, static_cast<uint32_t>(mnAutoPeriod), kPictureDialogPressTimer);
}

void cWinPictureDialog::BeginModal() {
    cGZWinDlg::BeginModal();
    mnClicks = 0;
    if (mbNotModal) SetFlag(kGZWinModal, false);
    for (cGZWinBtn* b : mButtons) b->SetOneShot(true);
    // Layout gives the dialog its final size, which Place needs; only after that does the
    // automatic press begin to count.
    Layout();
    int32_t left = 0, top = 0;
    const cGZWin* parent = GetParent();
    const int32_t sw = parent ? parent->Width() : Width(), sh = parent ? parent->Height() : Height();
    Place(mnPlacement, mnPlacement == kCentred ? nullptr : &mPlacementRect, Width(), Height(), sw, sh, left, top);
    SetArea(left, top, left + Width(), top + Height());
    StartAutoTimer();
    if (mpTextField != nullptr) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetFocus(mpTextField);
        // The text field is to keep the focus, so that a click elsewhere in the dialog does not
        // take the typing away from it.
        for (cGZWin* w : std::initializer_list<cGZWin*>{mpTitle, mpClose, mpMessage, this})
            if (w != nullptr) w->SetFlag(kGZWinNoFocus, true);
        for (cGZWinBtn* b : mButtons) b->SetFlag(kGZWinNoFocus, true);
    }
}

void cWinPictureDialog::EndModal() {
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->KillTimer(this);
    cGZWinDlg::EndModal();
}

// A press takes two calls: the first pushes the button down at its centre and sets the timer to
// kPressMs, the second lets it go, which counts as a click like one from the mouse. If the button
// is gone in between, the press is given up.
bool cWinPictureDialog::OnTimer(intptr_t) {
    cGZWinBtn* button = FindButton(mnAutoId);
    cGZWinMgrW95* mgr = GZWinMgr();
    if (button == nullptr) {
        mbPressing = false;
        return true;
    }
    const int32_t x = button->Width() / 2, y = button->Height() / 2;
    if (!mbPressing) {
        mbPressing = true;
        button->SetPointerInside(true);
        button->OnLButtonDown(x, y, 0);
        if (mgr) mgr->SetTimer(this, kPressMs, kPictureDialogPressTimer);
        return true;
    }
    // State and timer are settled before the release, because the release can lead through
    // OnCommand to the end of the dialog.
    mbPressing = false;
    if (mgr) mgr->KillTimer(this);
    button->OnLButtonUp(x, y, 0);
    return true;
}

bool cWinPictureDialog::OnChar(uint8_t ch) {
    // Characters are matched exactly, so the shortcut y does not react to Y. A match is used up
    // even when PressButton refuses it.
    for (const Shortcut& s : mShortcuts)
        if (s.character != 0 && static_cast<uint8_t>(s.character) == ch) {
            PressButton(s.id);
            return true;
        }
    // Beside the game, the characters the dialog does not use (the view's
    // turn on "," and ".") stay the game's, as its keys do.
    return mbNotModal && cGZWin::OnChar(ch);
}

bool cWinPictureDialog::OnKeyDown(uint32_t key, uint32_t modifiers) {
    cGZWinMgrW95* mgr = GZWinMgr();
    const cGZWin* focus = mgr ? mgr->GetFocus() : nullptr;
    // While the text field holds the focus it has the keys, Enter and
    // Escape aside.
    if (mpTextField != nullptr && focus == mpTextField && key != kKeyEnter && key != kKeyEscape) return true;
    for (const Shortcut& s : mShortcuts)
        if (s.key != 0 && static_cast<uint32_t>(s.key) == key) {
            PressButton(s.id);
            return true;
        }
    // Beside the game, the keys the dialog does not use stay the game's.
    return mbNotModal && cGZWin::OnKeyDown(key, modifiers);
}

// Holding the mouse down on the dialog suspends the automatic press, and OnLButtonUp starts a full
// period again. While a press is being shown both leave the timer alone, as it is then due to
// release the button.
bool cWinPictureDialog::OnLButtonDown(int32_t, int32_t, uint32_t) {
    if (cGZWinMgrW95* mgr = GZWinMgr(); mgr && !mbPressing) mgr->KillTimer(this);
    return true;
}

bool cWinPictureDialog::OnLButtonUp(int32_t, int32_t, uint32_t) {
    if (!mbPressing) StartAutoTimer();
    return true;
}

void cWinPictureDialog::Answer(int32_t id) { EndDialog(id); }

bool cWinPictureDialog::OnCommand(intptr_t code, intptr_t source) {
    if (code == kPictureDialogCodeEnter) return OnKeyDown(kKeyEnter, 0);
    if (code != cGZWinBtn::kCodeClick) return cGZWinDlg::OnCommand(code, source);
    auto* child = reinterpret_cast<cGZWin*>(source);
    bool mine = false;
    // The address is compared with the children before it is used, so GetId is called only on a
    // window of this dialog.
    for (cGZWin* c : GetChildren()) mine = mine || c == child;
    if (!mine) return cGZWinDlg::OnCommand(code, source);
    // Only the first click answers; a second one is swallowed.
    if (++mnClicks == 1) Answer(static_cast<int32_t>(child->GetId()));
    return true;
}

bool cWinPictureDialog::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    if (mpFrame != nullptr) {
        const cRZRect first{0, 0, mpFrame->Width() / 3, mpFrame->Height() / 3};
        buffer->FrameBlit(*mpFrame, first, area, true);
    } else {
        buffer->FillRect(MakeColor(58, 92, 140), area, &area);
    }
    if (mpPicture != nullptr) {
        const int32_t bx = mpFrame ? mpFrame->Width() / 3 : 0, by = mpFrame ? mpFrame->Height() / 3 : 0;
        const int32_t x = area.left + bx + kMargin, y = area.top + by + kMargin;
        const int32_t w = mPictureRect.right - mPictureRect.left, h = mPictureRect.bottom - mPictureRect.top;
        if (w == kPictureDialogPictureSide && h == kPictureDialogPictureSide && mpPictureFrame != nullptr) {
            const int32_t fw = mpPictureFrame->Width(), fh = mpPictureFrame->Height();
            buffer->Blit(*mpPictureFrame, {0, 0, fw, fh}, {x, y, x + fw, y + fh}, &area);
            // A picture of 45 by 45 is centred in its frame: a frame 53 wide leaves 4 pixels on
            // each side.
            const int32_t px = x + (fw - w) / 2, py = y + (fh - h) / 2;
            buffer->Blit(*mpPicture, mPictureRect, {px, py, px + w, py + h}, &area);
        } else {
            buffer->Blit(*mpPicture, mPictureRect, {x, y, x + w, y + h}, &area);
        }
    }
    buffer->Unlock(cGZBuffer::kLockBlit);
    return true;
}

}  // namespace windows

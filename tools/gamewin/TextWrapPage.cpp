/*
 * Shows a title and wrapped paragraphs in nested windows: a frame on the ground, a clipping view
 * inside the frame and the text wrap inside the view. Build creates them from the outside in and
 * gives the frame its view and wrap last. The frame takes the keys and moves the wrap within the
 * view; the view then repaints its paper and the picture at the wrap's new offset, so text and
 * picture move as one. State reads these same windows, so it needs a Build that succeeded.
 */
#include "TextWrapPage.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "windows/cWinGame.h"
#include "windows/cWinTextWrap.h"

namespace {

constexpr int32_t kTextWrapPictureId = 1210;

// The framed page: its title, the scrolling view and the picture that sits
// in the wrap's cut-out.
class TextWrapFrame : public windows::cWinGame {
public:
    TextWrapFrame(cIGZFont* font, std::string title) : mpFont(font), mTitle(std::move(title)) {}

    // Null until the end of Build. mpView is set just before mpWrap, so the null test on mpWrap in
    // OnKeyDown covers both.
    cGZWin* mpView = nullptr;
    windows::cWinTextWrap* mpWrap = nullptr;
    int32_t mnScroll = 0;  // lines scrolled

    bool OnKeyDown(uint32_t key, uint32_t modifiers) override {
        constexpr uint32_t kUp = 38, kDown = 40;
        if (key != kUp && key != kDown) return cWinGame::OnKeyDown(key, modifiers);
        const int32_t line = mpFont != nullptr ? mpFont->GetLineHeight() : 0;
        if (line <= 0 || mpWrap == nullptr) return true;
        // Rounds up so that a last part-line can still be reached. With a 12-pixel line the view
        // is 184 high; a wrap 300 high gives (300 - 184 + 11) / 12 = 10 steps, where rounding down
        // would stop at 9 and keep 8 pixels hidden. Text shorter than the view gives 0.
        const int32_t most = std::max(0, (mpWrap->Height() - mpView->Height() + line - 1) / line);
        mnScroll = std::clamp(mnScroll + (key == kDown ? 1 : -1), 0, most);
        const int32_t top = -mnScroll * line;
        mpWrap->SetArea(0, top, mpView->Width(), top + mpWrap->Height());
        // The view paints the paper and the picture, so moving the wrap alone would leave the
        // picture behind.
        mpView->InvalidateAll();
        return true;
    }

protected:
    bool BuildChildren() override {
        // The result is not tested here: the view's Draw leaves out a null picture and the page
        // still builds.
        mpPicture = LoadPicture(kTextWrapPictureId, true);
        return true;
    }
    void DrawDecorations(cGZBuffer& buffer) override {
        const cRZRect& a = mBufferArea;
        if (mpFont != nullptr)
            mpFont->DrawTextBox(buffer, {a.left + 20, a.top + 14, a.right - 20, a.top + 14 + mpFont->GetLineHeight()},
                                mTitle.data(), static_cast<int32_t>(mTitle.size()), 1);
    }

private:
    cIGZFont* mpFont;
    std::string mTitle;
    cGZBuffer* mpPicture = nullptr;

    friend class TextWrapView;
};

// The clipping view under the title: dark paper, the wrap, and the picture
// scrolled with the text.
class TextWrapView : public cGZWin {
public:
    explicit TextWrapView(TextWrapFrame& frame) : mFrame(frame) {}
    bool Draw(bool) override {
        cGZBuffer* buffer = GetDrawBuffer();
        if (buffer == nullptr) return false;
        buffer->FillRect(buffer->MakeColor(28, 40, 64), mBufferArea, &mBufferArea);
        if (cGZBuffer* picture = mFrame.mpPicture; picture != nullptr && mFrame.mpWrap != nullptr) {
            // The wrap's top is 0 or negative. Two lines down at 12 pixels it is -24, and the clip
            // to the view cuts off the picture's first 24 rows.
            const int32_t x = mBufferArea.left, y = mBufferArea.top + mFrame.mpWrap->GetArea().top;
            buffer->Blit(*picture, {0, 0, picture->Width(), picture->Height()},
                         {x, y, x + picture->Width(), y + picture->Height()}, &mBufferArea);
        }
        return true;
    }

private:
    TextWrapFrame& mFrame;
};

}  // namespace

bool TextWrapPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    StringSet set;
    std::string title;
    std::vector<std::string> paragraphs;
    // If the set does not load, the page is still built, with an empty title and no paragraphs.
    if (tova::LoadUIStringSet(kSetId, "UIText", set, false)) {
        for (int n = 1; n < set.End(); ++n) {
            const char* text = set.GetString(n);
            if (n == 1) title = text != nullptr ? text : "";
            else paragraphs.emplace_back(text != nullptr ? text : "");
        }
    }
    const int32_t w = 440, h = 240;
    const int32_t left = (context.width - w) / 2, top = (context.height - h) / 2;
    auto* frame = new TextWrapFrame(context.font, title);
    frame->SetArea(left, top, left + w, top + h);
    ground.AddChild(frame);
    if (!frame->Init()) {
        error = "the text wrap frame did not start";
        return false;
    }
    frame->Show();
    auto* view = new TextWrapView(*frame);
    const int32_t line = context.font != nullptr ? context.font->GetLineHeight() : 12;
    view->SetArea(20, 24 + line, w - 20, h - 20);
    frame->AddChild(view);
    // Its own buffer keeps the scrolled text inside the view.
    view->SetOwnBuffer(true);
    view->Init();
    view->Show();
    auto* wrap = new windows::cWinTextWrap();
    wrap->SetFont(context.font);
    wrap->SetArea(0, 0, view->Width(), 0);
    view->AddChild(wrap);
    wrap->Init();
    wrap->Show();
    // The picture's corner: 50 wide, three lines and a bit high.
    wrap->SetCutout(50, line * 3 + line / 3);
    for (const std::string& p : paragraphs) wrap->AppendText(p);
    frame->mpView = view;
    frame->mpWrap = wrap;
    mpFrame = frame;
    mpWrap = wrap;
    mNamed = {{"textwrap", frame}, {"view", view}, {"wrap", wrap}};
    return true;
}

// An unknown name gives empty text, which the program prints as "unknown".
std::string TextWrapPage::State(const std::string& name) const {
    const auto* frame = static_cast<const TextWrapFrame*>(mpFrame);
    if (name == "scroll") return std::to_string(frame->mnScroll);
    if (name == "lines") return std::to_string(mpWrap->GetFullLines());
    if (name == "beside") return std::to_string(mpWrap->GetLinesBeside());
    return "";
}

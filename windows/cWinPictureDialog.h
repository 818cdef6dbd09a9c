// The one dialog through which the game asks or tells the player something
// in words: a frame with an optional title, an optional picture in the
// top-left corner, a message that flows round the picture, an optional
// one-line text field, a row of answer buttons and an optional close button.
// It sizes itself until it is about twice as wide as high, can answer by
// itself after a time-out, shows a key's press on its button for 200 ms and
// places itself centred, in a corner of a rectangle or clear of one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "ui/controls/cGZWinDlg.h"

class cGZBuffer;
class cGZWinBtn;
class cGZWinText;
class cGZWinTextEdit2;

namespace windows {

class cWinTextWrap;

class cWinPictureDialog : public cGZWinDlg {
public:
    static constexpr int32_t kMargin = 9;
    static constexpr int32_t kMinButtonWidth = 100;
    static constexpr int32_t kButtonSpace = 30;
    static constexpr int32_t kStartWidth = 300;
    static constexpr int32_t kStartHeight = 185;
    static constexpr float kAspect = 2.0f;
    static constexpr float kAspectTolerance = 0.05f;
    static constexpr int32_t kTextFieldHeight = 36;
    static constexpr int32_t kPressMs = 200;
    static constexpr int32_t kPictureFrameId = 4992;
    static constexpr int32_t kCloseImageId = 30;
    static constexpr int32_t kFramePictureId = 3008;
    static constexpr int32_t kKeyEnter = 13;
    static constexpr int32_t kKeyEscape = 27;
    enum Placement : int32_t { kCentred = 0, kInCorner = 1, kClearOf = 2 };

    // What the arrangement needs to know; sizes of absent parts are 0.
    struct ArrangeInput {
        int32_t borderX = 0, borderY = 0;
        int32_t pictureWidth = 0, pictureHeight = 0;
        int32_t titleWidth = 0, titleHeight = 0;
        bool textField = false;
        std::vector<std::pair<int32_t, int32_t>> buttons;  // width, height
        // The message's height wrapped to a width.
        std::function<int32_t(int32_t width)> messageHeight;
    };
    struct Arrangement {
        int32_t width = 0, height = 0;
        cRZRect message;
        int32_t titleLeft = 0, titleTop = 0;
        cRZRect textField;
        std::vector<std::pair<int32_t, int32_t>> buttons;  // left, top
        float Ratio() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f; }
    };
    // The dialog's shape for a message width (widened to what the title,
    // picture and buttons need).
    static Arrangement Arrange(const ArrangeInput& in, int32_t messageWidth);
    // The message width whose arrangement comes nearest twice as wide as
    // high, searched from `start`.
    static int32_t SearchWidth(const ArrangeInput& in, int32_t start);
    // The dialog's top-left on a screen of the size for a placement.
    static void Place(int32_t mode, const cRZRect* rect, int32_t width, int32_t height, int32_t screenWidth,
                      int32_t screenHeight, int32_t& left, int32_t& top);
    // The message box's word for an answer id ("" for others).
    static const char* AnswerWord(int32_t id);

    cWinPictureDialog();
    ~cWinPictureDialog() override;

    void SetTitle(const std::string& text);
    void AddButton(const std::string& caption, int32_t id);
    void AddCloseButton(int32_t id, int32_t imageId = kCloseImageId);
    void AddTextField(const std::string& text, int32_t id);
    bool GetTextFieldText(int32_t id, std::string& out) const;
    void SetPicture(cGZBuffer* picture, bool owns);
    void SetPictureRect(cGZBuffer* picture, const cRZRect& rect, bool owns);
    void SetMessage(const std::string& text);
    void SetAutoPress(int32_t id, int32_t periodMs);
    void AddKeyShortcut(int32_t id, int32_t key);
    void SetPlacement(int32_t mode, const cRZRect* rect);
    void SetNotModal(bool on) { mbNotModal = on; }
    bool PressButton(int32_t id);
    // Answers with a button's id at once, as its first click would (false
    // without that button or once answered).
    bool AnswerWith(int32_t id);
    cGZWinBtn* FindButton(int32_t id) const;

    bool Init() override;
    bool Shutdown() override;
    bool OnChar(uint8_t ch) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnLButtonDown(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnLButtonUp(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnTimer(intptr_t value) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    void BeginModal() override;
    void EndModal() override;
    bool Draw(bool force) override;

    // Sizes the dialog for its contents (done by BeginModal).
    void Layout();
    cWinTextWrap* Message() const { return mpMessage; }
    const std::vector<cGZWinBtn*>& Buttons() const { return mButtons; }
    int32_t ClickCount() const { return mnClicks; }
    int32_t AutoPressPeriod() const { return mnAutoPeriod; }
    bool IsPressing() const { return mbPressing; }

protected:
    // The dialog ends with a child's id (object dialogs tell their owner first).
    virtual void Answer(int32_t id);

private:
    struct Shortcut {
        int32_t id;
        int32_t key;
        char character;
    };
    ArrangeInput Input() const;
    void Apply(const Arrangement& a);
    void PictureSize(int32_t& w, int32_t& h) const;
    void StartAutoTimer();

    std::vector<Shortcut> mShortcuts;
    cGZWinText* mpTitle = nullptr;
    cWinTextWrap* mpMessage = nullptr;
    cGZWinBtn* mpClose = nullptr;
    cGZWinTextEdit2* mpTextField = nullptr;
    std::vector<cGZWinBtn*> mButtons;
    cGZBuffer* mpFrame = nullptr;
    cGZBuffer* mpPictureFrame = nullptr;
    int32_t mnAutoPeriod = 0;
    int32_t mnAutoId = 0;
    bool mbPressing = false;
    cGZBuffer* mpPicture = nullptr;
    cRZRect mPictureRect;
    bool mbOwnsPicture = false;
    bool mbNotModal = false;
    int32_t mnPlacement = kCentred;
    cRZRect mPlacementRect;
    int32_t mnClicks = 0;
};

}  // namespace windows

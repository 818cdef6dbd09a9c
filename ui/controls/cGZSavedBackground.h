// What lay under a control when it first drew with the copy switched on.
// A control with see-through parts over a picture that later changes (a
// window fading in above it, a page being redrawn) puts this copy back under
// itself on every draw, so that it keeps showing the picture it was placed on.
#pragma once

class cGZBuffer;
class cGZWin;

class cGZSavedBackground {
public:
    cGZSavedBackground() = default;
    ~cGZSavedBackground();
    cGZSavedBackground(const cGZSavedBackground&) = delete;
    cGZSavedBackground& operator=(const cGZSavedBackground&) = delete;

    // Off drops the copy; on makes it at the next draw.
    void SetOn(bool on);
    bool IsOn() const { return mbOn; }
    bool HasCopy() const { return mpCopy != nullptr; }
    void Drop();

    // When on: takes the copy from what lies under the window if it has
    // none yet, and puts it back into the window's drawing buffer. A copy
    // that no longer matches the window's size is dropped and the parent
    // asked to draw again (the next draw copies afresh); a window partly
    // outside its buffer keeps no copy. True when the copy was put back.
    bool PutBack(cGZWin& window);

private:
    cGZBuffer* mpCopy = nullptr;
    bool mbOn = false;
};

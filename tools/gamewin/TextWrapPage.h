// textwrap: a framed page whose text comes from interface text set 170 (a
// title, then paragraphs), wrapped around a picture in its top-left corner
// and scrolled a line at a time by the Up and Down keys.
#pragma once

#include "GameWinPage.h"

namespace windows {
class cWinTextWrap;
}

class TextWrapPage : public GameWinPage {
public:
    static constexpr int32_t kSetId = 170;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override { return mpFrame; }
    std::string State(const std::string& name) const override;

private:
    cGZWin* mpFrame = nullptr;
    windows::cWinTextWrap* mpWrap = nullptr;
};

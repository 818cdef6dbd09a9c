// pip: the picture-in-picture inset over a grey ground standing in for the
// live view, showing a demonstration lot around an object off screen with
// a caption. Script names: pip, close. States: shown, renders, centre (the
// main view's centre after a click, in world units), pages (snapshots
// taken).
#pragma once

#include <memory>
#include <string>

#include "GameWinPage.h"

namespace windows {
class cWinPictureInPicture;
}
class GameWinPipHost;

class PipPage : public GameWinPage {
public:
    PipPage();
    ~PipPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    std::unique_ptr<GameWinPipHost> mHost;
    windows::cWinPictureInPicture* mpInset = nullptr;
};

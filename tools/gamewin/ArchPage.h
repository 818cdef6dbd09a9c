// arch and roof: the build-mode panel at the bottom right of the screen as
// the control panel holds it, over a small build catalogue (terrain, water,
// walls, wallpaper, stairs, fireplaces, plants, floors, doors, windows) and
// the roof textures of the data root. `roof` opens it on the roof tool.
// Script names: tool66 .. tool77 (by picture), item0 .., undo, redo,
// previous, next, slope0 .. slope2, texture0 .., roofback, roofnext.
// States: tool, page, items (the page's names), chosen, undo (CAN_UNDO
// CAN_REDO), roof (SLOPE TEXTURE), textures (the roof panel's names).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "GameWinPage.h"

namespace windows {
class cWinArch;
}

class GameWinArchState;

class ArchPage : public GameWinPage {
public:
    explicit ArchPage(bool roof);
    ~ArchPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    void NameChildren();

    bool mbRoof;
    std::unique_ptr<GameWinArchState> mState;
    windows::cWinArch* mpArch = nullptr;
};

// One game window as gamewin shows it: built on the grey ground, with the
// children a script may name, the states `print` shows and the value each
// command to the ground carries. Each windows issue adds its windows to
// the table of MakeGameWinPage.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cGZWin;
class cIGZFont;

struct GameWinContext {
    std::string dataRoot;
    cIGZFont* font = nullptr;
    int32_t width = 800, height = 600;
    int32_t language = 1;
    std::string tab;  // --tab, for the pages that have tabs
    // --mode N: the control panel's mode (-1 when not given).
    int32_t mode = -1;
    int32_t page = -1;  // --page: the page a window opens on, -1 its own choice
    // --families N: the family bin's made-up families (-1: the data's own).
    int32_t families = -1;
};

class GameWinPage {
public:
    virtual ~GameWinPage() = default;
    // Makes the window as a child of the ground; false with a reason.
    virtual bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) = 0;
    // The window that takes the keys.
    virtual cGZWin* Focus() const = 0;
    const std::map<std::string, cGZWin*>& Named() const { return mNamed; }
    // "" when the name is not one of the page's states.
    virtual std::string State(const std::string& /*name*/) const { return ""; }
    // The VALUE of `command CODE VALUE`.
    virtual intptr_t CommandValue(intptr_t /*code*/, intptr_t source) const { return source != 0 ? 1 : 0; }
    // Runs once per frame before drawing.
    virtual void Step() {}

protected:
    std::map<std::string, cGZWin*> mNamed;
};

std::unique_ptr<GameWinPage> MakeGameWinPage(const std::string& name);
std::vector<std::string> GameWinPageNames();

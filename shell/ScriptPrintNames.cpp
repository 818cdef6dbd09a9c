#include "shell/ScriptPrintNames.h"

namespace shell {

const std::vector<ScriptPrintName>& ScriptPrintNames() {
    static const std::vector<ScriptPrintName> names = {
        // The program and its screen.
        {"language"}, {"screen"}, {"fullscreen"},
        // The neighbourhood and its families.
        {"families"}, {"persons"}, {"family"}, {"lot"}, {"nhood"},
        // The view and the control panel.
        {"mode"}, {"level"}, {"zoom"}, {"rotation"}, {"speed"}, {"paused"}, {"wallmode"}, {"funds"},
        {"clock"}, {"simticks"}, {"objects"}, {"errors"}, {"hash"}, {"panel"}, {"tutorialicon"}, {"buy"}, {"build"},
        {"cutaway"}, {"roofs"}, {"objectrect", "ID"}, {"objectpoint", "ID"}, {"tilepoint", "X Y"}, {"viewcentre"}, {"viewpicture"}, {"balloon", "ID"}, {"balloons"},
        {"tooltip"}, {"viewcursor"}, {"framerate"}, {"redrawn"}, {"screenpicture", "ROW"},
        // Build mode: what stands on the lot.
        {"walls"}, {"pool"}, {"ground"}, {"builditems"},
        // Live mode: people and their actions.
        {"face"}, {"person"}, {"pie"}, {"popup"}, {"action"}, {"queue"}, {"persontile"}, {"persondir"}, {"skill"},
        {"actions"}, {"residents"}, {"money"}, {"room"}, {"lights"}, {"layout"},
        // Live mode's panels: what they show of the household.
        {"motives"}, {"motivecaptions"}, {"friends"}, {"housefacts"}, {"houseratings"}, {"worth"}, {"album"}, {"sellpopup"},
        // Work and money: jobs, the car pool, the day's budget, the post.
        {"job"}, {"workers"}, {"budget"}, {"bills"},
        // Windows the game opens over the lot.
        {"paneldialog"}, {"memview"}, {"credits"}, {"eventlog"}, {"tileinfo"}, {"pip"},
        {"consoleline"}, {"popupmenu"}, {"modal"},
        // What the engines took from the options; memory.
        {"freewill"}, {"speed3d"}, {"volumes"}, {"sound"}, {"memory"}, {"option", "WORD"},
        // What a console command changed, read back where it acts.
        {"cheat", "WORD"},
        // What the game was heard playing.
        {"audio"}, {"audiolow"}, {"audioplayed"}, {"events"}, {"loadmusic"},
    };
    return names;
}

bool IsScriptPrintName(const std::string& text) {
    const size_t space = text.find(' ');
    const std::string name = text.substr(0, space);
    const bool hasWord = space != std::string::npos && space + 1 < text.size();
    for (const ScriptPrintName& entry : ScriptPrintNames())
        if (name == entry.name) return hasWord == (*entry.argument != '\0');
    return false;
}

}  // namespace shell

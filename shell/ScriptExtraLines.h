// The game's own script lines, beyond the input lines every program's
// script knows: `ticks N`, `answer ID`, `run N|day`, `console TEXT`,
// `movein FAMILY`, `close`, `hover NAME`, `press NAME` and the tile steps
// `tileclick`, `tilemove` and `tiledrag` (X Y, or X0 Y0 X1 Y1, then an
// optional storey).
#pragma once

#include "ui/script/InputScript.h"

class InputScriptPlayer;

namespace shell {

class ScriptedRun;

// The words each line takes, for the script's parser.
InputScriptVerbs ScriptExtraVerbs();

// Adds one such line's steps to the player; they act on the run's game.
void AddScriptExtraLine(const InputStep& step, InputScriptPlayer& player, ScriptedRun& run);

}  // namespace shell

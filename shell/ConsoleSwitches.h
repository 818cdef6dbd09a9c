// The console's developer switches and numbers that belong to no one object
// of the game: the people's menus and route files read them through the
// people host, the build tools' automatic level through the control-panel
// game, and the rest are kept here for the code that asks for them.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

struct ConsoleSwitches {
    bool drawRoutes = false;
    bool drawOrigins = false;
    bool writeRoutes = false;
    bool writeDestList = false;
    bool allMenus = false;
    bool allowInUse = false;
    bool moveObjects = false;
    bool mapEdit = false;
    bool objectCompression = true;
    bool visitorControl = false;
    bool drawAllFrames = false;
    // Off keeps the tutorial object from being made when a tutorial house loads.
    bool tutorialObject = true;
    bool browserFailsafe = false;
    bool autoLevel = false;
    bool autoReset = false;
    bool quaternions = true;
    // The sound player's sounds and music, as the console last set them.
    bool sounds = true;
    bool music = true;
    int32_t logMask = 0;
    int32_t bubbleOffset = 0;
    // The caption the web camera's pictures carry at their lower left.
    std::string webCamCaption;
};

// The game's one record.
ConsoleSwitches& GetConsoleSwitches();

// The value of one switch by its command word ("on", "off", a number or a
// quoted text; "" when the word names no switch kept here), for the script's
// `print cheat WORD`.
std::string DescribeConsoleSwitch(const std::string& word);

}  // namespace shell

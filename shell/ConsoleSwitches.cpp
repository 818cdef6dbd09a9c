/*
 * Keeps one shared record of developer switches and turns a switch's value into text. The record
 * is made on the first request and then handed out by reference, so a change made through one
 * caller is what the lookup reports next.
 */
#include "shell/ConsoleSwitches.h"

namespace shell {

ConsoleSwitches& GetConsoleSwitches() {
    static ConsoleSwitches switches;
    return switches;
}

std::string DescribeConsoleSwitch(const std::string& word) {
    const ConsoleSwitches& s = GetConsoleSwitches();
    struct Flag {
        const char* word;
        bool ConsoleSwitches::*flag;
    };
    // Pairs each word with a pointer to the member it reads, so another on/off switch needs only a
    // row here. Words must match exactly, case included.
    static constexpr Flag kFlags[] = {
        {"draw_routes", &ConsoleSwitches::drawRoutes},
        {"draw_origins", &ConsoleSwitches::drawOrigins},
        {"write_routes", &ConsoleSwitches::writeRoutes},
        {"write_destlist", &ConsoleSwitches::writeDestList},
        {"all_menus", &ConsoleSwitches::allMenus},
        {"allow_inuse", &ConsoleSwitches::allowInUse},
        {"move_objects", &ConsoleSwitches::moveObjects},
        {"map_edit", &ConsoleSwitches::mapEdit},
        {"obj_comp", &ConsoleSwitches::objectCompression},
        {"visitor_control", &ConsoleSwitches::visitorControl},
        {"draw_all_frames", &ConsoleSwitches::drawAllFrames},
        {"tutorial", &ConsoleSwitches::tutorialObject},
        {"browser_failsafe", &ConsoleSwitches::browserFailsafe},
        {"auto_level", &ConsoleSwitches::autoLevel},
        {"auto_reset", &ConsoleSwitches::autoReset},
        {"quats", &ConsoleSwitches::quaternions},
        {"sound", &ConsoleSwitches::sounds},
        {"music", &ConsoleSwitches::music},
    };
    for (const Flag& f : kFlags)
        if (word == f.word) return s.*f.flag ? "on" : "off";
    if (word == "log_mask") return std::to_string(s.logMask);
    if (word == "bubble_tweak") return std::to_string(s.bubbleOffset);
    // The quotes are added even when the caption is empty, which keeps that answer distinct from
    // the empty one for an unknown word.
    if (word == "w") return "\"" + s.webCamCaption + "\"";
    return "";
}

}  // namespace shell

// The command-line switches of the developer programs, read from one table:
// a flag turns a setting on, a switch with a value takes the next argument
// as text or as a whole number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devwindow {

struct Switch {
    const char* name;
    bool* on = nullptr;           // a flag
    std::string* text = nullptr;  // a value kept as it is
    int32_t* number = nullptr;    // a value that must be a whole number
    const char* what = "";        // what the value is, told when it is missing or bad
    bool negative = false;        // whether a number may be below zero
};

// Reads every argument after the program's name against the table; the
// problem to tell the user ("--data needs a folder", "unknown argument
// '-x'"), or "" when every argument was read.
std::string ReadSwitches(int argc, char** argv, const std::vector<Switch>& table);

}  // namespace devwindow

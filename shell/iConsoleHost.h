// What the console commands act on: the game's flags, numbers, persons, lots
// and boxes. The shell's application answers for what it holds; a test or a
// headless run may hand in its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class iConsoleHost {
public:
    // A box with a caption; kind 2 asks yes/no, kind 3 yes/no/cancel. Answers
    // the button pressed (4 yes).
    virtual int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) = 0;

    // An on/off command's new value, by the command's id.
    virtual void SetSwitch(int32_t id, bool on) = 0;
    // A number command's value once the console's own range checks passed.
    virtual void SetNumber(int32_t id, int32_t value) = 0;
    // Why the value cannot be taken now though in range (a lot too small
    // for what stands on it), or "" when it can.
    virtual std::string RefuseNumber(int32_t /*id*/, int32_t /*value*/) { return ""; }
    // A command that takes no value or free words, by id, with its words
    // after the name. Answers false when the action failed.
    virtual bool Run(int32_t id, const std::vector<std::string>& words) = 0;

    // The selected person's ten interests (politics to spooky stuff); false
    // when nobody is selected.
    virtual bool SelectedPersonInterests(int32_t (&values)[10]) = 0;
    virtual bool HasSelectedPerson() = 0;
    virtual bool LoadLot(int32_t lot) = 0;
    virtual bool IsActivityLogRunning() = 0;
    // Plays a sound event with its argument.
    virtual void PlaySoundEvent(const std::string& name, int32_t argument) = 0;

protected:
    virtual ~iConsoleHost() = default;
};

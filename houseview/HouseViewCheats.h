// The house view's console commands: sprite antialiasing, lamp effects,
// object shadows and the terrain grid switches, the funds, altitude,
// world offset and edit-size edits, the profiler sweep, the people's render
// quality, and the frame pass's layer switches ("genable").
#pragma once

#include <cstdint>
#include <functional>

class cCheatCommandLine;
class cFixedWorld;
class cGZCheatCodeManager;

namespace tova {

class HouseViewer;
class ObjectModule;
class cTerrain;

struct HouseViewCheatContext {
  HouseViewer* viewer = nullptr;
  cFixedWorld* world = nullptr;
  cTerrain* terrain = nullptr;
  // Gives the simulator's funds; empty when there is no simulator.
  std::function<void(int32_t funds)> setFunds;
  // The "genable status" box: text, title.
  std::function<void(const char* text, const char* title)> messageBox;
  // The people whose bodies "people_quality" sets (may be null).
  ObjectModule* module = nullptr;
  // Switches the application's sweep meter on or off; empty when there is
  // no meter.
  std::function<void(bool on)> sweepMeter;
};

// Registers the commands with the context (which must outlive them).
void RegisterHouseViewCheats(cGZCheatCodeManager& manager, HouseViewCheatContext& context);
// One command line; index is the command's place in the list.
bool HouseViewCheatHandler(cCheatCommandLine& line, HouseViewCheatContext& context, int32_t index);

}  // namespace tova

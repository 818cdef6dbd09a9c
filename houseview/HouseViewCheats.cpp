/*
 * Runs the house view's cheat commands, from the typed line to the changed world, viewer or
 * setting. Registration gives the manager one record per command; the callback unpacks it and the
 * handler dispatches on the index it holds. The plain on/off commands share one parser and end in
 * a redraw of all viewers, while the others do their own checks and refreshing and return their
 * own result. A false return means the command was refused, often with a message left on the line.
 */
#include "houseview/HouseViewCheats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/cCheatCommandLine.h"
#include "houseview/CharacterDetail.h"
#include "framework/cGZCheatCodeManager.h"
#include "gamedata/Commander.h"
#include "houseview/HouseViewer.h"
#include "houseview/LightingSettings.h"
#include "houseview/Terrain.h"
#include "simulation/ObjectModule.h"
#include "simulation/XViewer.h"
#include "world/cFixedWorld.h"
#include "world/walls/WallManager.h"

namespace tova {

namespace {

struct HouseViewCheat {
  const char* name;
  const char* usage;
};

// The commands in their index order.
const HouseViewCheat kHouseViewCheats[] = {
    {"aa", "aa [on|off] - enables/disables sprite antialiasing"},
    {"lamps", "lamps [on|off] - enables/disables lamp effects on walls & floors"},
    {"shadows", "shadows [on|off] - enables/disables shadows under objects"},
    {"money", "money [amt] - sets current funds to amt"},
    {"grid", "grid [on|off] - enables/disables terrain grid drawing"},
    {"alt_add", "alt_add [amt] - add constant value to entire altitude layer"},
    {"offset_world", "offset_world [x_amt] [y_amt] - moves everything in world by specified x & y tile offsets"},
    {"edit_size", "edit_size [size] - sets flag layer to allow editing only with a central square, size x size"},
    {"sweep", "sweep on|off|all|none|'subsys_name' [show|hide]"},
    {"people_quality", "people_quality [low|medium|high]"},
    {"genable",
     "genable [default|status] | ([terrain | floors | walls | clear | objects | people | full_draw | static_rows | "
     "static | old_clear | all ] [on|off])"},
};
// Each value must equal the row of its command in kHouseViewCheats, because registration uses the
// row number as the index. Inserting a command in only one of the two would send every later one
// to the wrong case.
enum HouseViewCheatIndex {
  kAa, kLamps, kShadows, kMoney, kGrid, kAltAdd, kOffsetWorld, kEditSize, kSweep, kPeopleQuality, kGenable
};

// The registry passes one pointer; each command gets its own record.
struct HouseViewCheatSlot {
  HouseViewCheatContext* context;
  int32_t index;
};
// Kept in static storage because the manager is handed pointers to these records. There is one set
// for the program: registering again points them at the new context, for earlier registrations
// too.
HouseViewCheatSlot gHouseViewCheatSlots[std::size(kHouseViewCheats)];

bool HouseViewCheatCallback(cCheatCommandLine& line, void* slot) {
  auto* s = static_cast<HouseViewCheatSlot*>(slot);
  return HouseViewCheatHandler(line, *s->context, s->index);
}

std::string HouseViewCheatWord(cCheatCommandLine& line, size_t i) { return std::string(line.GetWord(i).c_str()); }

// The count includes the command's own name, so one argument means two words. Any other count
// leaves the word empty, which is refused like a wrong word. The match is case-sensitive, and `on`
// is written only when the answer is true.
bool HouseViewCheatOnOff(cCheatCommandLine& line, bool& on) {
  const std::string word = line.GetWordCount() == 2 ? HouseViewCheatWord(line, 1) : "";
  if (word != "on" && word != "off") {
    line.SetMessage("\"on\" and \"off\" are the only acceptable parameters.");
    return false;
  }
  on = word == "on";
  return true;
}

// Two words are "default" or "status"; three are a layer name with "on" or "off". Everything is
// matched before a switch is written, so a refused line changes nothing.
bool HouseViewCheatGenable(cCheatCommandLine& line, HouseViewCheatContext& context) {
  if (context.viewer == nullptr) return false;
  HouseViewSwitches& s = context.viewer->Switches();
  if (line.GetWordCount() == 2) {
    const std::string word = HouseViewCheatWord(line, 1);
    if (word == "default") {
      s = HouseViewSwitches{};
    } else if (word == "status") {
      const auto yes = [](bool b) { return b ? "true" : "false"; };
      char text[512];
      std::snprintf(text, sizeof text,
                    "Draw Terrain = %s\nDraw Floors = %s\nDraw Walls = %s\nClear Refresh = %s\nDraw Objects = %s\n"
                    "Draw People = %s\nFull Draw = %s\nDraw Static Rows = %s\nDraw Static = %s\nOld Clear = %s\n",
                    yes(s.terrain), yes(s.floors), yes(s.walls), yes(s.clear), yes(s.objects), yes(s.people),
                    yes(s.fullDraw), yes(s.staticRows), yes(s.staticPass), yes(s.oldClear));
      if (context.messageBox) context.messageBox(text, "Genable Status - Enabled HouseViewer Modules");
      // Status only reports, so it returns before the invalidation that "default" goes on to.
      return true;
    } else {
      return false;
    }
    context.viewer->InvalidateAll();
    return true;
  }
  if (line.GetWordCount() != 3) return false;
  const std::string last = HouseViewCheatWord(line, 2);
  if (last != "on" && last != "off") return false;
  const bool on = last == "on";
  const std::string name = HouseViewCheatWord(line, 1);
  // The switches that "all" sets together. fullDraw and oldClear are left out, so "genable all
  // off" keeps both as they were and they change only by name or through "default".
  bool* const layers[] = {&s.terrain, &s.floors, &s.walls, &s.clear, &s.objects, &s.people, &s.staticRows, &s.staticPass};
  if (name == "terrain") s.terrain = on;
  else if (name == "floors") s.floors = on;
  else if (name == "walls") s.walls = on;
  else if (name == "clear") s.clear = on;
  else if (name == "objects") s.objects = on;
  else if (name == "people") s.people = on;
  else if (name == "full_draw") s.fullDraw = on;
  else if (name == "static_rows") s.staticRows = on;
  else if (name == "static") s.staticPass = on;
  else if (name == "old_clear") s.oldClear = on;
  else if (name == "all") for (bool* layer : layers) *layer = on;
  else return false;
  context.viewer->InvalidateAll();
  return true;
}

// The checks run in order so that the conversion at the end cannot overflow: digits only, which
// also refuses a minus sign, then at most ten characters, then the value. 2147483647 passes;
// 2147483648 has ten digits as well but fails on value. An eleven-character amount fails on length
// alone, even with leading zeros.
bool HouseViewCheatMoney(cCheatCommandLine& line, HouseViewCheatContext& context) {
  static const char* const kFormat = "format is \"money [amt]\", e.g. \"money 20000\".";
  if (line.GetWordCount() != 2) {
    line.SetMessage(kFormat);
    return false;
  }
  const std::string amount = HouseViewCheatWord(line, 1);
  if (amount.empty()) {
    line.SetMessage("Null token!");
    return false;
  }
  // Digits only, and no more than the funds can hold.
  if (!std::all_of(amount.begin(), amount.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      amount.size() > 10 || std::strtoll(amount.c_str(), nullptr, 10) > 0x7FFFFFFFLL) {
    line.SetMessage(kFormat);
    return false;
  }
  if (!context.setFunds) {
    line.SetMessage("NULL Simulator!");
    return false;
  }
  context.setFunds(static_cast<int32_t>(std::strtol(amount.c_str(), nullptr, 10)));
  return true;
}

// Raises or lowers every tile corner inside the view bounds, both ends included. Text that is no
// number reads as 0, and the pass still runs and broadcasts.
bool HouseViewCheatAltAdd(cCheatCommandLine& line, HouseViewCheatContext& context) {
  if (line.GetWordCount() != 2) {
    line.SetMessage("useage: alt_add [amt]");
    return false;
  }
  if (context.world == nullptr) return false;
  // Beyond a corner's whole range every amount does the same; the bound
  // keeps the sum from overflowing.
  const long amount = std::clamp<long>(std::strtol(HouseViewCheatWord(line, 1).c_str(), nullptr, 10), -256, 256);
  cFixedWorld& world = *context.world;
  const ViewBounds& b = world.GetViewBounds();
  for (int32_t y = b.minY; y <= b.maxY; ++y)
    for (int32_t x = b.minX; x <= b.maxX; ++x) {
      const TileLocation tile = TileLocation::At(x, y, 1);
      const uint32_t packed = world.GetAltitudeCorners(tile);
      uint32_t out = 0;
      // The four corners are packed one to a byte. Each is taken out, changed and put back
      // separately, so a sum can neither carry into nor borrow from its neighbour.
      for (int32_t i = 0; i < 4; ++i) {
        // The clamp loses height for good: a corner of 62 raised by 5 stops at 64, and lowering it
        // by 5 again gives 59, not 62.
        const long corner = std::clamp<long>(static_cast<long>((packed >> (8 * i)) & 0xFF) + amount, 0, 64);
        out |= static_cast<uint32_t>(corner) << (8 * i);
      }
      world.SetAltitudeCorners(tile, out);
    }
  // Sent only after the whole layer is written, so that receivers never meet a half-changed
  // ground.
  Broadcast(133, 0);
  Broadcast(131, 0);
  if (context.viewer != nullptr) context.viewer->InvalidateAll();
  return true;
}

// Marks the cells outside a central square with flag bit 0x20 and clears that bit inside it.
// Running it again with another size therefore replaces the earlier square, and the full lot size
// clears the bit everywhere.
bool HouseViewCheatEditSize(cCheatCommandLine& line, HouseViewCheatContext& context) {
  if (line.GetWordCount() != 2) {
    line.SetMessage("Usage: edit_size [size]");
    return false;
  }
  if (context.world == nullptr || context.world->Flags(1) == nullptr) return false;
  const int32_t lot = context.world->GetSize();
  const long size = std::strtol(HouseViewCheatWord(line, 1).c_str(), nullptr, 10);
  if (size <= 4 || size > lot) {
    line.SetMessage("size out of range!");
    return false;
  }
  // The border's width on each side, rounded down. On a lot of 64, size 40 gives 12, leaving cells
  // 12 to 51 clear; size 39 also gives 12, so an odd difference yields a square one larger than
  // asked.
  const int32_t d = (lot - static_cast<int32_t>(size)) / 2;
  c2DArray<uint8_t>& flags = *context.world->Flags(1);
  for (int32_t x = 0; x < lot; ++x)
    for (int32_t y = 0; y < lot; ++y) {
      const bool outside = x < d || y < d || x >= lot - d || y >= lot - d;
      uint8_t& cell = flags.At(x, y);
      // Only this one bit is touched; the cell's other flags are kept.
      cell = outside ? static_cast<uint8_t>(cell | 0x20) : static_cast<uint8_t>(cell & ~0x20);
    }
  if (context.viewer != nullptr) context.viewer->InvalidateAll();
  return true;
}

// Checks everything before the first broadcast, so a refusal leaves the world as it was. The
// rotation is tested ahead of the word count, so a turned view gets that message even when the
// arguments are missing.
bool HouseViewCheatOffsetWorld(cCheatCommandLine& line, HouseViewCheatContext& context) {
  if (context.world == nullptr) return false;
  cFixedWorld& world = *context.world;
  // The view turns; a fixed world alone never does.
  const int32_t rotation = context.viewer != nullptr ? context.viewer->GetRotation() : world.GetRotation();
  if (rotation != 0) {
    line.SetMessage("Sorry, must be in rotation 0.  Use rotation cheat.");
    return false;
  }
  if (line.GetWordCount() != 3) {
    line.SetMessage("Usage: offset_world [x_amt] [y_amt]");
    return false;
  }
  const long x = std::strtol(HouseViewCheatWord(line, 1).c_str(), nullptr, 10);
  const long y = std::strtol(HouseViewCheatWord(line, 2).c_str(), nullptr, 10);
  // Both ends are excluded: on a lot of 64 the limit is 63, so offsets from -62 to 62 pass. The
  // bound also keeps each amount small enough for the 16-bit halves packed below.
  const long limit = world.GetSize() - 1;
  if (x <= -limit || x >= limit || y <= -limit || y >= limit) {
    line.SetMessage("Offset too big!");
    return false;
  }
  // The world's cells move but the lot's people and objects do not follow
  // them: offsetting under them would strand them, so it is refused.
  if (context.module != nullptr && (x != 0 || y != 0)) {
    int32_t standing = 0;
    for (cXObject* o = context.module->FirstObject(); o != nullptr; o = o->GetNext())
      if (o->IsOnLot()) ++standing;
    if (standing > 0) {
      line.SetMessage(("Sorry, " + std::to_string(standing) +
                       (standing == 1 ? " person or object stands" : " people and objects stand") +
                       " on the lot. Offset an empty lot.").c_str());
      return false;
    }
  }
  // x in the low 16 bits, y in the high ones.
  const int32_t packed = static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16));
  Broadcast(262, packed);
  Broadcast(131, 0);
  Broadcast(145, 0);
  // Rebuilt after the broadcasts, since the offset leaves this function only through the first of
  // them and the walls must be worked out from the cells as they then stand.
  world.GetWallManager().Rebuild(0);
  if (context.viewer != nullptr) context.viewer->InvalidateAll();
  return true;
}

// Only "on" and "off" reach the meter. A third word is allowed by the count but never read.
bool HouseViewCheatSweep(cCheatCommandLine& line, HouseViewCheatContext& context) {
  if (line.GetWordCount() != 2 && line.GetWordCount() != 3) return false;
  if (!context.sweepMeter) {
    line.SetMessage("Sweep meter is NULL!");
    return false;
  }
  const std::string word = HouseViewCheatWord(line, 1);
  // Subsystem names and "all" or "none" are accepted and change nothing here.
  if (word == "on" || word == "off") context.sweepMeter(word == "on");
  return true;
}

bool HouseViewCheatPeopleQuality(cCheatCommandLine& line, HouseViewCheatContext& context) {
  const std::string word = line.GetWordCount() == 2 ? HouseViewCheatWord(line, 1) : "";
  // -1 marks a word that names no quality, including the empty one left by a wrong word count.
  const int32_t mode = word == "low" ? 0 : word == "medium" ? 1 : word == "high" ? 2 : -1;
  if (mode < 0) {
    line.SetMessage("Usage: people_quality [low|medium|high]");
    return false;
  }
  SetPeopleRenderMode(context.module, mode);
  return true;
}

}  // namespace

// The records keep the context's address, not a copy. It must outlive the registered commands, and
// fields filled in later, such as the viewer or world, are seen by the next command typed.
void RegisterHouseViewCheats(cGZCheatCodeManager& manager, HouseViewCheatContext& context) {
  for (size_t i = 0; i < std::size(kHouseViewCheats); ++i) {
    gHouseViewCheatSlots[i] = HouseViewCheatSlot{&context, static_cast<int32_t>(i)};
    manager.RegisterCheat(kHouseViewCheats[i].name, &HouseViewCheatCallback, &gHouseViewCheatSlots[i],
                          kHouseViewCheats[i].usage);
  }
}

// Cases that break share the redraw at the end; cases that return skip it, so a new command must
// choose one or do its own refreshing.
bool HouseViewCheatHandler(cCheatCommandLine& line, HouseViewCheatContext& context, int32_t index) {
  bool on = false;
  switch (index) {
    case kAa:
      if (!HouseViewCheatOnOff(line, on)) return false;
      SetSpriteAntialias(on);
      break;
    case kLamps:
      if (!HouseViewCheatOnOff(line, on)) return false;
      gLampEffects = on ? 1 : 0;
      break;
    case kShadows:
      if (!HouseViewCheatOnOff(line, on)) return false;
      gObjectShadows = on ? 1 : 0;
      break;
    case kGrid:
      if (!HouseViewCheatOnOff(line, on)) return false;
      // Without a terrain the command still succeeds and redraws, but no grid setting is stored.
      if (context.terrain != nullptr) context.terrain->SetGridVisible(on);
      break;
    case kMoney:
      return HouseViewCheatMoney(line, context);
    case kAltAdd:
      return HouseViewCheatAltAdd(line, context);
    case kOffsetWorld:
      return HouseViewCheatOffsetWorld(line, context);
    case kEditSize:
      return HouseViewCheatEditSize(line, context);
    case kSweep:
      return HouseViewCheatSweep(line, context);
    case kPeopleQuality:
      return HouseViewCheatPeopleQuality(line, context);
    case kGenable:
      return HouseViewCheatGenable(line, context);
    default:
      return false;
  }
  // The lamp and shadow flags are globals rather than one viewer's fields, so every viewer is
  // redrawn, not just the context's.
  RedrawAllViewers();
  return true;
}

}  // namespace tova

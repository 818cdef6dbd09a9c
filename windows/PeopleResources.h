// The people panel's resources: interface pictures by resource id, its text
// sets (130-135 from the "live" file, the others from "UIText"), and the
// formatter for the texts whose formats come from those sets, which fills
// only the conversions the caller expects, in order, and bounds the result.
#pragma once

#include "windows/WindowFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class cGZBuffer;

namespace windows {

// The caller releases the picture; null when it cannot be loaded. A keyed
// picture gets magenta as its transparent colour.
cGZBuffer* LoadPeoplePicture(int32_t id, bool keyed);

// Entry n (from 0) of a loaded set, empty past its end.
const std::string& PeopleTextAt(const std::vector<std::string>& texts, size_t n);

// The file a people-panel text set lives in.
const char* PeopleTextFile(int32_t set);
// The set's strings (entry 1 first); false when it cannot be loaded.
bool LoadPeopleTexts(int32_t set, std::vector<std::string>& out);

class cWinPeople;
// Through the panel's loader when there is a panel.
bool LoadSubpanelTexts(const cWinPeople* panel, int32_t set, std::vector<std::string>& out);

// One value a people-panel format may take.
using PeopleFormatArg = FormatArg;

// Copies `format`, writing "%%" as "%" and replacing each conversion with
// the next argument when the kinds agree; a conversion of another kind, or
// one past the arguments, is dropped (it still uses up its argument when
// there is one). Flags and widths are ignored. The result is cut to
// `maxLength` bytes.
std::string FormatPeopleText(const std::string& format, const std::vector<PeopleFormatArg>& args,
                             size_t maxLength = 1024);

}  // namespace windows

struct cRZRect;

namespace windows {

// A skill or rating bar: the back picture at (x, y), then the fill picture
// cut to 4 pixels per point (0..10), never wider than the fill. Without
// pictures nothing is drawn.
void DrawPeopleBar(cGZBuffer& buffer, const cRZRect& clip, cGZBuffer* back, cGZBuffer* fill, int32_t x, int32_t y,
                   int32_t points);
// Points for a value clamped to 0..`top` and divided by top / 10.
int32_t PeopleBarPoints(int32_t value, int32_t top);

}  // namespace windows

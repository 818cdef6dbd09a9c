/*
 * Loads interface pictures and text sets by number, fills the formats found in those sets, and
 * draws bars of up to ten points. Text loading chooses the source file from the set number and
 * copies the strings into a plain vector, which PeopleTextAt then reads by index. A sub-panel with
 * a parent panel goes through that panel's loader instead of the direct path.
 */
#include "windows/PeopleResources.h"

#include <algorithm>

#include "gamedata/UIStrings.h"
#include "resfile/StringSet.h"
#include "ui/graphics/ResourceImages.h"
#include "framework/cRZRect.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinPeople.h"

namespace windows {

cGZBuffer* LoadPeoplePicture(int32_t id, bool keyed) {
    cGZBuffer* picture = nullptr;
    if (!LoadImageByResID(id, picture, 0) || picture == nullptr) return nullptr;
    if (keyed) picture->SetColorKey(picture->MakeColor(255, 0, 255));
    return picture;
}

const std::string& PeopleTextAt(const std::vector<std::string>& texts, size_t n) {
    // Static, so the returned reference outlives the call; a reference to a real entry lasts only
    // as long as the caller's vector is unchanged.
    static const std::string empty;
    return n < texts.size() ? texts[n] : empty;
}

const char* PeopleTextFile(int32_t set) { return (set >= 130 && set <= 139) || set == 154 || set == 165 ? "live" : "UIText"; }

bool LoadPeopleTexts(int32_t set, std::vector<std::string>& out) {
    // Cleared before loading, so a failed load leaves the vector empty rather than holding an
    // earlier set.
    out.clear();
    StringSet strings;
    if (!tova::LoadUIStringSet(set, PeopleTextFile(set), strings, false)) return false;
    for (int n = strings.Begin(); n < strings.End(); ++n) {
        const char* text = strings.GetString(n);
        // A null string still takes a slot, which keeps the later entries at their own index.
        out.emplace_back(text != nullptr ? text : "");
    }
    return true;
}

bool LoadSubpanelTexts(const cWinPeople* panel, int32_t set, std::vector<std::string>& out) {
    return panel != nullptr ? panel->LoadTexts(set, out) : LoadPeopleTexts(set, out);
}

std::string FormatPeopleText(const std::string& format, const std::vector<PeopleFormatArg>& args, size_t maxLength) {
    FormatRules rules;
    rules.conversion = FormatRules::Conversion::kSkip;
    rules.dropUnfilled = true;
    return FillFormat(format, args, rules, maxLength);
}

}  // namespace windows

namespace windows {

void DrawPeopleBar(cGZBuffer& buffer, const cRZRect& clip, cGZBuffer* back, cGZBuffer* fill, int32_t x, int32_t y,
                   int32_t points) {
    if (back != nullptr)
        buffer.Blit(*back, {0, 0, back->Width(), back->Height()}, {x, y, x + back->Width(), y + back->Height()}, &clip);
    if (fill == nullptr) return;
    // Five points show 20 pixels of the fill; points outside 0 to 10 are clamped first.
    const int32_t w = std::min(4 * std::clamp(points, 0, 10), fill->Width());
    if (w > 0) buffer.Blit(*fill, {0, 0, w, fill->Height()}, {x, y, x + w, y + fill->Height()}, &clip);
}

int32_t PeopleBarPoints(int32_t value, int32_t top) {
    if (top <= 0) return 0;
    // Both divisions drop the remainder: value 550 with top 1000 gives 550 / 100, which is 5
    // points.
    return std::clamp(value, 0, top) / (top / 10);
}

}  // namespace windows

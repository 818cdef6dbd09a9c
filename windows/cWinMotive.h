// One motive bar of the people panel's motives page: the motive's name, a
// 60-pixel bar for its value (-100..100) coloured from dull grey-green to
// green for the value and to red for the rest, a delta meter with the
// motive's trend, and the texts the hover popup shows. It keeps a running
// history of the motive for every member of the family so that the trend
// is there at once when another member is selected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/cGZWinBtn.h"
#include "windows/PeoplePopupClient.h"
#include "windows/cWinDeltaMeter.h"

namespace windows {

class iAverageHistory;
class iPeoplePanelHost;

class cWinMotive : public cGZWinBtn {
public:
    static constexpr uint32_t kBase = 0x405D5F;
    static constexpr uint32_t kFull = 0x00CA39;
    static constexpr uint32_t kEmpty = 0xD10000;
    static constexpr uint32_t kFlashRemainder = 0xFF0000;
    static constexpr uint32_t kFlashValue = 0x00FF00;
    static constexpr int32_t kBarLength = 60;

    // Reads the name and the description at `position` and moves past them.
    cWinMotive(const std::vector<std::string>& texts, size_t& position, int32_t motive, uint32_t guid1,
               uint32_t guid2, int32_t frame1, int32_t frame2);
    ~cWinMotive() override;

    // Per channel a + (b - a) * (round(f * 255) / 255), rounded.
    static uint32_t Blend(uint32_t a, uint32_t b, float f);
    // The value part's and the remainder part's colours for a value.
    static uint32_t ValueColour(int32_t value);
    static uint32_t RemainderColour(int32_t value);

    void SetHost(iPeoplePanelHost* host) { mpHost = host; }
    // Language decides the size and the caption's place.
    void SetLanguage(int32_t language, bool asian);
    bool Init() override;
    bool Draw(bool force) override;

    void SelectPerson(int32_t person);
    void Sample();
    void SetValue(int32_t value);
    // Other code may flash the bar; the draw settles it back.
    void Flash(uint32_t valueRgb, uint32_t remainderRgb);

    int32_t GetMotive() const { return mnMotive; }
    int32_t GetPerson() const { return mnPerson; }
    int32_t GetValue() const { return mnValue; }
    int32_t BarX() const { return 20; }
    int32_t BarY() const;
    uint32_t CurrentValueColour() const;
    uint32_t CurrentRemainderColour() const;
    size_t HistoryCount() const { return mHistories.size(); }
    cWinDeltaMeter* GetDeltaMeter() const { return mpDelta; }
    PeoplePopupClient& Client() { return mClient; }
    const std::string& GetName() const { return mName; }

private:
    void GrowHistories();
    int32_t MemberOf(int32_t person) const;

    std::string mName, mDescription;
    int32_t mnMotive;
    int32_t mnPerson = -1;
    int32_t mnValue = 0;
    int32_t mnLanguage = 1;
    bool mbAsian = false;
    iPeoplePanelHost* mpHost = nullptr;
    PeoplePopupClient mClient;
    cWinDeltaMeter* mpDelta = nullptr;
    std::vector<std::unique_ptr<iAverageHistory>> mHistories;
    ArrowColorFade mValueFade, mRemainderFade;
};

}  // namespace windows

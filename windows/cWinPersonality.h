// One personality trait of the selected person on the people panel: its
// caption, right-aligned in a label column, and a bar of up to ten points
// (4 pixels each) cut from the bar picture; the hover popup says whether
// the trait is low (2 points or fewer), middling or high (more than 7).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "ui/controls/cGZWinBtn.h"
#include "windows/PeoplePopupClient.h"

namespace windows {

class iPeoplePanelHost;

class cWinPersonality : public cGZWinBtn {
public:
    static constexpr int32_t kFillImage = 4900;
    static constexpr int32_t kBackImage = 4903;

    // Reads seven strings at `position`: the caption, then the low, middle
    // and high titles and the low, middle and high texts.
    cWinPersonality(const std::vector<std::string>& texts, size_t& position, int32_t trait);
    ~cWinPersonality() override;

    // Points 0..10 for a trait value (0..1000), and the pixels they fill.
    static int32_t Level(int32_t traitValue);
    static int32_t FillWidth(int32_t traitValue, int32_t imageWidth);

    void SetHost(iPeoplePanelHost* host) { mpHost = host; }
    void SetLanguage(int32_t language) { mnLanguage = language; }
    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool ContainsLocalPoint(int32_t x, int32_t y) override;

    cRZRect GetLabelRect() const;
    // Where the right-aligned caption starts, in the meter.
    int32_t GetCaptionLeft() const;
    void SetLabelRect(const cRZRect& rect);
    void SetPerson(int32_t person);
    void Refresh();
    void SetFrozen(bool on) { mbFrozen = on; }

    int32_t GetTrait() const { return mnTrait; }
    int32_t GetPerson() const { return mnPerson; }
    int32_t GetShownLevel() const { return mnLevel; }
    int32_t GetBarX() const { return mnBarX; }
    PeoplePopupClient& Client() { return mClient; }

private:
    int32_t BarWidth() const;
    int32_t BarHeight() const;

    iPeoplePanelHost* mpHost = nullptr;
    int32_t mnPerson = -1;
    int32_t mnTrait;
    int32_t mnLanguage = 1;
    std::string mCaption;
    std::string mTexts[6];
    PeoplePopupClient mClient;
    int32_t mnLevel = -1000000;
    bool mbFrozen = false;
    cRZRect mLabel{};
    bool mbLabelSet = false;
    int32_t mnBarX = 0;
    cGZBuffer* mpFill = nullptr;
    cGZBuffer* mpBack = nullptr;
};

}  // namespace windows

// One relationship of the selected person on the people panel: the other
// person's picture in the expression that matches the value (a strip of
// five, from sullen to beaming), a 40-pixel bar, the value as a number, the
// two marks (friend, partner) and a delta meter with its trend. The texts
// for the hover popup are shared by all relationship buttons: the first one
// made reads them and the last one gone frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/cGZWinBtn.h"
#include "windows/PeoplePopupClient.h"

namespace windows {

class cWinDeltaMeter;
class iAverageHistory;
class iPeoplePanelHost;

class cWinRelationship : public cGZWinBtn {
public:
    static constexpr int32_t kFirstMarkImage = 4106;
    static constexpr int32_t kSecondMarkImage = 4105;
    static constexpr int32_t kBarX = 2, kBarY = 42, kBarLength = 40, kBarHeight = 7;
    static constexpr int32_t kSharedTexts = 14;

    // `client` is the panel's relationship client; the first button made
    // reads the shared texts at `position` (and moves past them).
    cWinRelationship(PeoplePopupClient* client, const std::vector<std::string>& texts, size_t& position);
    ~cWinRelationship() override;

    // The expression column for a value and a picture of that width.
    static int32_t Column(int32_t value, int32_t pictureWidth);
    static int32_t FilledLength(int32_t value);
    // 0..4 for -100..100 (up to -60, -20, 20, 60, 100), -1 above 100.
    static int32_t Band(int32_t value);
    static int32_t LiveInstances();

    void SetHost(iPeoplePanelHost* host) { mpHost = host; }
    void SetAsian(bool asian) { mbAsian = asian; }
    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;

    void SetPeople(int32_t other, int32_t selected);
    // Fills the shared client with this relationship's texts.
    void FillPopup();

    int32_t GetOther() const { return mnOther; }
    int32_t GetSelected() const { return mnSelected; }
    int32_t GetValue() const { return mnValue; }
    int32_t GetMarks() const { return mnMarks; }
    cWinDeltaMeter* GetDeltaMeter() const { return mpDelta; }
    // Set when the value changed while the client showed this button.
    bool TakePopupChanged();

private:
    PeoplePopupClient* mpClient;
    iPeoplePanelHost* mpHost = nullptr;
    bool mbAsian = false;
    int32_t mnOther = -1, mnSelected = -1;
    int32_t mnValue = 0, mnMarks = 0;
    int32_t mnSign = -1;
    bool mbPopupChanged = false;
    cWinDeltaMeter* mpDelta = nullptr;
    std::unique_ptr<iAverageHistory> mpHistory;
};

}  // namespace windows

// The help dialog: the topics' titles in a list on the left, the chosen
// topic's text on the right, and a close button. Topics come in pairs from
// the help text set (entry 2k + 1 the title of topic k, 2k + 2 its text).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windows/cWinGame.h"

class cGZWinText;
class cGZWinTextList;
class cIGZFont;

namespace windows {

class cWinHelp : public cWinGame {
public:
    static constexpr int32_t kTextSet = 166;
    static constexpr int32_t kListPadding = 25;
    static constexpr int32_t kListRows = 12;
    static constexpr int32_t kListRowHeight = 12;
    static constexpr int32_t kClosePicture = 30;
    inline static const std::string kUnknownText = "<unknown>";
    inline static const std::string kMissingText = "???";

    // The list's font is the creator's.
    cWinHelp(cIGZFont* font, int32_t language);

    bool OnCommand(intptr_t code, intptr_t source) override;

    // The selected topic (0 without a list) and choosing one.
    int32_t GetTopic() const;
    void SetTopic(int32_t topic);
    int32_t GetTopicCount() const { return static_cast<int32_t>(mTitles.size()); }
    // What the text window shows.
    std::string GetShownText() const;
    cGZWinTextList* GetList() const { return mpList; }
    cGZWinText* GetTextWindow() const { return mpText; }
    cGZWinBtn* GetCloseButton() const { return mpClose; }

protected:
    bool BuildChildren() override;

private:
    void ShowTopic(int32_t topic);

    cIGZFont* mpFont;
    int32_t mnLanguage;
    std::vector<std::string> mTitles;
    std::vector<std::string> mTexts;  // one per topic whose text entry exists
    cGZWinTextList* mpList = nullptr;
    cGZWinText* mpText = nullptr;
    cGZWinBtn* mpClose = nullptr;
};

}  // namespace windows

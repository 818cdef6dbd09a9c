// What the people panel's hover popup shows for one thing under the mouse:
// a tag, a title and a text, the button it describes and up to two
// pictures (catalogue objects by GUID, or an interface picture).
#pragma once

#include <cstdint>
#include <string>

class cGZWin;

namespace windows {

struct PeoplePopupClient {
    std::string tag;  // at most 8 characters
    std::string title;
    std::string text;
    cGZWin* owner = nullptr;
    uint32_t guids[2] = {0, 0};
    int32_t frames[2] = {0, 0};
    int32_t imageId = 0;  // an interface picture in the first slot, 0 none

    void SetTag(const std::string& name) { tag = name.substr(0, 8); }
};

}  // namespace windows

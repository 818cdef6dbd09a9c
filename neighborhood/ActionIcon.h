// One picture of the game view's action icons: a person's running action
// or one of its queued actions, shown as the target person's face sheet or
// the target object's catalogue icon. Copies share the icon by reference.
#pragma once

#include <cstdint>

class cGZBuffer;

struct ActionIcon {
    ActionIcon() = default;
    ActionIcon(int32_t person, cGZBuffer* picture, bool isCurrent, bool isEnabled, const void* queued);
    ~ActionIcon();
    ActionIcon(const ActionIcon& other);
    ActionIcon& operator=(const ActionIcon& other);

    int32_t personIndex = -1;
    cGZBuffer* icon = nullptr;  // counted
    uint8_t current = 0;        // the person's running action
    uint8_t enabled = 0;
    const void* action = nullptr;  // the queued action, not owned
};

/*
 * Holds one counted reference on the icon for each live copy, taken on construction or assignment
 * and given back on destruction; the action pointer is copied without a count.
 */
#include "neighborhood/ActionIcon.h"

#include "ui/graphics/cGZBuffer.h"

ActionIcon::ActionIcon(int32_t person, cGZBuffer* picture, bool isCurrent, bool isEnabled, const void* queued)
    : personIndex(person), icon(picture), current(isCurrent ? 1 : 0), enabled(isEnabled ? 1 : 0), action(queued) {
    if (icon) icon->AddRef();
}

ActionIcon::~ActionIcon() {
    if (icon) icon->Release();
}

ActionIcon::ActionIcon(const ActionIcon& other)
    : personIndex(other.personIndex), icon(other.icon), current(other.current), enabled(other.enabled),
      action(other.action) {
    if (icon) icon->AddRef();
}

ActionIcon& ActionIcon::operator=(const ActionIcon& other) {
    if (this == &other) return *this;
    // The incoming icon is counted before the old one is released, so a buffer shared by both
    // sides never dips below its starting count.
    if (other.icon) other.icon->AddRef();
    if (icon) icon->Release();
    personIndex = other.personIndex;
    icon = other.icon;
    current = other.current;
    enabled = other.enabled;
    action = other.action;
    return *this;
}

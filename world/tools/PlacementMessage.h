// The build tools' placement messages by code: the entries of the interface
// texts' placement set. Code 26 shows an amount as a number; a code without
// an entry (or without the set) has no text.
#pragma once

#include <cstdint>
#include <string>

class StringSet;

// The loaded set, or null when the interface texts lack it.
StringSet* PlacementMessages();
std::string PlacementMessageText(int32_t code, int32_t value = 0);

// The people panel's texts whose formats come from its text sets: arbitrary
// bytes as a format, filled with a number and a text the way the job and
// house tabs fill them. Nothing may crash, and the result stays within the
// bound the caller gives.
#include "windows/PeopleResources.h"
#include "windows/cWinSubpanelHouse.h"
#include "windows/iPeoplePanelHost.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const size_t bound = 1 + data[0] % 64;
    const std::string format(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<windows::PeopleFormatArg> args = {windows::PeopleFormatArg::Number(-2147483647 - 1),
                                                        windows::PeopleFormatArg::Text(std::string(300, 'n')),
                                                        windows::PeopleFormatArg::Number(7)};
    if (windows::FormatPeopleText(format, args, bound).size() > bound) std::abort();
    windows::PeopleHouseFacts facts;
    facts.area = static_cast<int32_t>(size) * 997;
    facts.sizeClass = data[0] % 5 - 1;
    const std::vector<std::string> formats = {format, format, format, format, format};
    for (int32_t line = 5; line <= 8; ++line)
        if (windows::cWinSubpanelHouse::FactLine(line, facts, (data[0] & 1) != 0, formats).size() > 1024) std::abort();
    return 0;
}

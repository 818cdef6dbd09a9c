// The lots many game tests were written on, kept as their fixture: a small
// floored patch with the counter, the greeter and the dispenser as lot 2, an
// empty plot on a hill as lot 4 (tests/support/lots). The starter
// neighbourhood furnishes both lots as houses for sale; a test that needs the
// old ones compiles them into its own data root over the starter ones. Lots
// 1, 3 and 5 are the starter houses as the pictures of people and furniture
// were drawn on them, before their kitchens, for tests that only use a house
// to draw in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/BuildFolders.h"
#include "support/CompileContent.h"

namespace tova_test {

// The fixture's source of lot `lot` (1 to 5).
inline std::string FixtureLotSource(int lot) {
    return (std::filesystem::path(TOVA_SOURCE_DIR) / "tests" / "support" / "lots" /
            ("House0" + std::to_string(lot) + ".lot"))
        .string();
}

// Lots `lots` of the data root `root` made the fixture's, with the
// thumbnails the neighbourhood shows for them.
inline ProgramRun UseFixtureLots(const std::filesystem::path& root, const std::vector<int>& lots = {2, 4}) {
    const std::string houses = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/";
    // Compiled into the root itself: a lot's objects are made of the root's
    // object definitions.
    std::vector<std::string> args = {"--out", root.string()};
    for (int lot : lots)
        args.insert(args.end(), {FixtureLotSource(lot), houses + "House0" + std::to_string(lot) + ".bitmaps"});
    return CompileContent(args);
}

}  // namespace tova_test

// The lots many game tests were written on, kept as their fixture: a small
// floored patch with the counter, the greeter and the dispenser as lot 2, an
// empty plot on a hill as lot 4 (tests/support/lots). The starter
// neighbourhood furnishes both lots as houses for sale; a test that needs the
// old ones compiles them into its own data root over the starter ones.
#pragma once

#include <filesystem>
#include <string>

#include "support/BuildFolders.h"
#include "support/CompileContent.h"

namespace tova_test {

// The fixture's source of lot `lot` (2 or 4).
inline std::string FixtureLotSource(int lot) {
    return (std::filesystem::path(TOVA_SOURCE_DIR) / "tests" / "support" / "lots" /
            ("House0" + std::to_string(lot) + ".lot"))
        .string();
}

// Lots 2 and 4 of the data root `root` made the fixture's, with the
// thumbnails the neighbourhood shows for them.
inline ProgramRun UseFixtureLots(const std::filesystem::path& root) {
    const std::string houses = std::string(TOVA_SOURCE_DIR) + "/content/UserData/Houses/";
    // Compiled into the root itself: a lot's objects are made of the root's
    // object definitions.
    return CompileContent({"--out", root.string(), FixtureLotSource(2), FixtureLotSource(4),
                           houses + "House02.bitmaps", houses + "House04.bitmaps"});
}

}  // namespace tova_test

// The front page stays short and every page's links lead somewhere: a
// picture or a file the docs name by a relative link exists in the checkout.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Pages() {
    const fs::path root(TOVA_SOURCE_DIR);
    std::vector<fs::path> pages = {root / "README.md"};
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    return pages;
}

TEST(DocsLinks, TheReadmeStaysShort) {
    EXPECT_LE(fs::file_size(fs::path(TOVA_SOURCE_DIR) / "README.md"), 8192u)
        << "the reference belongs in docs/, the README is the front page";
}

TEST(DocsLinks, RelativeLinksNameFilesThatExist) {
    const std::regex link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
    for (const fs::path& page : Pages()) {
        const std::string text = tova_test::ReadBytes(page);
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (target.find("://") != std::string::npos) continue;
            EXPECT_TRUE(fs::exists(page.parent_path() / target)) << page.filename() << " links to " << target;
        }
    }
}

}  // namespace

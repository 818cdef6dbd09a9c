// The new objects' message names only the entries past those told of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/NewObjectsNotice.h"

namespace {

TEST(NewObjectsNotice, TheMessageNamesTheEntriesPastThoseToldOf) {
    const std::vector<std::string> names = {"Sunset Clock", "Brass Kettle", "Reading Chair"};
    const struct {
        int32_t told;
        const char* message;
    } cases[] = {
        {0, "Sunset Clock\nBrass Kettle\nReading Chair\n"},
        {2, "Reading Chair\n"},
        {3, ""},
        // Entries taken away since: nothing new to name.
        {5, ""},
        // A count below nothing names them all.
        {-4, "Sunset Clock\nBrass Kettle\nReading Chair\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        EXPECT_EQ(shell::NewObjectsNotice::Message(names, c.told), c.message);
    }
    EXPECT_EQ(shell::NewObjectsNotice::Message({}, 0), "");
}

}  // namespace

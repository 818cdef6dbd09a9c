// The floor, wallpaper and roof tools of build mode name every item they
// offer, in English and in French: the name a player reads resting the
// pointer on it, never an empty tip or a file's name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

struct Item {
    std::string name, kind;  // kind: "floor N", "wallpaper N" or "roof FILE"
};

class TovaBuildNames : public tova_test::TovaScriptTest {
protected:
    // Every page of each tool on lot 1, in the language of the switches.
    std::map<std::string, std::vector<Item>> ItemsOfTools(const std::vector<std::string>& switches,
                                                          const std::string& language) {
        std::string script = "ticks 20\nkey f3\nticks 3\n";
        for (const char* tool : {"tool69", "tool73", "tool76"}) {
            script += std::string("press ") + tool + "\nticks 3\n";
            for (int page = 0; page < 5; ++page) script += "print builditems\nchar x\nticks 3\n";
        }
        std::vector<std::string> all = switches;
        all.push_back("-house:1");
        const tova_test::ProgramRun run = PlayScript(script + "print language\n", all);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("state language " + language + "\n"), std::string::npos) << run.out;
        std::map<std::string, std::vector<Item>> items;
        std::map<std::string, bool> seen;
        for (const std::string& line : LinesStartingWith(run.out, "state builditems ")) {
            // Pages past the last repeat it: keep each kind once.
            const std::string list = line.substr(17);
            size_t at = 0;
            while (at < list.size() && list[at] == '"') {
                const size_t close = list.find('"', at + 1);
                const size_t comma = list.find(", \"", close);
                const size_t end = comma == std::string::npos ? list.size() : comma;
                Item item{list.substr(at + 1, close - at - 1), list.substr(close + 1, end - close - 1)};
                // "PRICE floor N" or " roof FILE": the kind without the price.
                const size_t kind = item.kind.find_first_of("frw");
                item.kind = kind == std::string::npos ? item.kind : item.kind.substr(kind);
                if (!seen[item.kind]) items[item.kind.substr(0, item.kind.find(' '))].push_back(item);
                seen[item.kind] = true;
                at = end + 2;
            }
        }
        return items;
    }
};

TEST_F(TovaBuildNames, EveryFloorWallpaperAndRoofTextureHasANameInEnglishAndFrench) {
    const auto english = ItemsOfTools({}, "1");
    const auto french = ItemsOfTools({"-lFrench"}, "3");
    for (const char* kind : {"floor", "wallpaper", "roof"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(english.count(kind));
        ASSERT_TRUE(french.count(kind));
        const std::vector<Item>& en = english.at(kind);
        const std::vector<Item>& fr = french.at(kind);
        EXPECT_GE(en.size(), std::string(kind) == "roof" ? 2u : 30u);
        ASSERT_EQ(en.size(), fr.size());
        std::map<std::string, std::string> frenchOf;
        for (const Item& item : fr) frenchOf[item.kind] = item.name;
        for (const Item& item : en) {
            SCOPED_TRACE(item.kind);
            EXPECT_FALSE(item.name.empty());
            const std::string file = item.kind.substr(item.kind.find(' ') + 1);
            EXPECT_NE(item.name, file) << "a file's name is no name";
            ASSERT_TRUE(frenchOf.count(item.kind));
            EXPECT_FALSE(frenchOf[item.kind].empty());
            EXPECT_NE(frenchOf[item.kind], item.name) << "the French name is French";
        }
    }
    const auto has = [](const std::vector<Item>& items, const std::string& name) {
        for (const Item& item : items)
            if (item.name == name) return true;
        return false;
    };
    EXPECT_TRUE(has(english.at("wallpaper"), "Red brick"));
    EXPECT_TRUE(has(french.at("wallpaper"), "Brique rouge"));
    EXPECT_TRUE(has(english.at("floor"), "Wood planks"));
    EXPECT_TRUE(has(french.at("floor"), "Moquette bleue"));
    EXPECT_TRUE(has(english.at("roof"), "Red clay tiles"));
    EXPECT_TRUE(has(french.at("roof"), "Ardoise bleue"));
}

}  // namespace

// The starter people's portraits are drawn from their bodies when the
// neighbourhood is made: a family moved onto a lot and every face drawn
// again in the game (refresh_faces) gives back the pictures each person's
// file already kept, and no two people share a face.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/TovaScriptTest.h"

namespace {

constexpr int32_t kStarterPeople = 11;  // persons 1-11 (the tutorial's two last); 0 is the template
constexpr int32_t kFirstPortrait = 2002, kLastPortrait = 2007;

class TovaPortraits : public tova_test::TovaScriptTest {
protected:
    // Every kept portrait of the starter people, by (person, kind), as the
    // person's file holds it: one famtool run writes them all.
    std::map<std::pair<int32_t, int32_t>, std::string> Portraits(const std::string& name) {
        std::vector<std::string> args = {"--data", DataRootInUse().string(), "portrait"};
        auto png = [&](int32_t person, int32_t kind) {
            return (mScratch / (name + std::to_string(person) + "_" + std::to_string(kind) + ".png")).string();
        };
        for (int32_t person = 0; person <= kStarterPeople; ++person)
            for (int32_t kind = kFirstPortrait; kind <= kLastPortrait; ++kind)
                args.insert(args.end(), {std::to_string(person), std::to_string(kind), png(person, kind)});
        const tova_test::ProgramRun run = tova_test::RunProgram("famtool", args);
        EXPECT_EQ(run.code, 0) << run.out << run.err;
        std::map<std::pair<int32_t, int32_t>, std::string> out;
        for (int32_t person = 0; person <= kStarterPeople; ++person)
            for (int32_t kind = kFirstPortrait; kind <= kLastPortrait; ++kind) {
                const std::string bytes = tova_test::ReadBytes(png(person, kind));
                EXPECT_FALSE(bytes.empty()) << person << " " << kind;
                out[std::make_pair(person, kind)] = bytes;
            }
        return out;
    }
};

TEST_F(TovaPortraits, TheFacesAFamilyMovesInWithAreTheOnesTheGameDrawsAgain) {
    const auto before = Portraits("before");
    // The Newbies (family 3) move onto the vacant lot 9; there every
    // writable person's portraits are drawn again from the bodies, with the
    // lot view at another zoom and turn than the neighbourhood was made at.
    const tova_test::ProgramRun run =
        PlayScript("movein 3\nticks 2\npress lot9\nticks 100\nprint lot\npress zoomin\nticks 2\npress zoomin\n"
                   "ticks 2\npress rotateleft\nticks 2\nprint zoom\nprint rotation\nconsole refresh_faces\n"
                   "print cheat refresh_faces\nticks 2\nanswer 4\nclose\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("state lot 9\nstate zoom 3\nstate rotation 3\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("state cheat refresh_faces " + std::to_string(kStarterPeople) + "\n"), std::string::npos)
        << run.out;
    const auto after = Portraits("after");
    for (const auto& [key, picture] : before)
        EXPECT_TRUE(after.at(key) == picture) << "person " << key.first << " portrait " << key.second << " changed";
    // Each face is its own: no two starter people (nor the template every
    // new character starts from) share a relationship picture or a
    // thumbnail.
    for (const int32_t kind : {2003, 2004})
        for (int32_t a = 0; a <= kStarterPeople; ++a)
            for (int32_t b = a + 1; b <= kStarterPeople; ++b)
                EXPECT_FALSE(before.at(std::make_pair(a, kind)) == before.at(std::make_pair(b, kind)))
                    << "persons " << a << " and " << b << " share portrait " << kind;
}

}  // namespace

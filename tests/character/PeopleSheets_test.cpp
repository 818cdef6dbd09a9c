// A woman, a man, a girl and a boy in each outfit (everyday, formal,
// swimwear), sitting, lying and walking, each at three times of the skill,
// through the real device: one sheet per person, a row per outfit and
// skill, a column per time.
#include "character/BodyPicture.h"

#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/RenderObject.h"
#include "character/Skill.h"
#include "StarterData.h"
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

using namespace tova;
using chr::BodyPicture;
using chr::CharacterBody;

namespace {

// One sheet's person. The strings are pieces from which the test builds suit, texture and skill
// names, so they must match the starter library's naming.
struct SheetPerson {
    const char* golden;
    const char* skeleton;
    const char* build;  // fa, ma, fc, mc
    const char* tone;
    const char* hands;  // the hand suits' stem
    const char* skills;  // the skills' prefix
};

constexpr SheetPerson kSheetPeople[] = {
    {"people_woman.png", "adult", "fa", "lgt", "h", "a2o"},
    {"people_man.png", "adult", "ma", "drk", "h", "a2o"},
    {"people_girl.png", "child", "fc", "med", "hc", "c2o"},
    {"people_boy.png", "child", "mc", "lgt", "hc", "c2o"},
};

struct SheetSkill {
    const char* name;
    // Clock values handed to the body's Update, one for each column of the sheet.
    int32_t times[3];
};
constexpr SheetSkill kSheetSkills[] = {
    {"sittingloop", {0, 1000, 2000}}, {"lying", {0, 1300, 2600}}, {"walkingloop", {0, 500, 1000}}};
// The %s stands at the fifth character, so the first six characters after filling in are the stem
// that the texture names share.
constexpr const char* kSheetOutfits[] = {"b001%s_fit", "b004%s_uniform", "b002%s_swim"};
constexpr int32_t kSheetCell = 128;

// Replaces the two characters of %s by the build, so "b001%s_fit" with "fa" gives "b001fa_fit".
// The pattern must contain %s, otherwise replace throws on the position that find returns.
std::string SheetSuit(const char* pattern, const std::string& build) {
    std::string out = pattern;
    out.replace(out.find("%s"), 2, build);
    return out;
}

// Every second pixel of the 256-pixel picture into its cell.
void PutCell(platform::Image& sheet, const platform::Image& picture, int32_t column, int32_t row) {
    for (int32_t y = 0; y < kSheetCell; ++y)
        for (int32_t x = 0; x < kSheetCell; ++x) {
            const uint8_t* from = picture.At(2 * x, 2 * y);
            // Byte offset at four bytes a pixel: the top left pixel of column 2, row 1 on a 384
            // wide sheet is at (128 * 384 + 256) * 4 = 197632.
            const size_t to = (static_cast<size_t>(row * kSheetCell + y) * sheet.width + column * kSheetCell + x) * 4;
            for (int k = 0; k < 3; ++k) sheet.pixels[to + k] = from[k];
            // Alpha is set opaque here rather than copied, so the golden comparison does not
            // depend on the picture's own alpha.
            sheet.pixels[to + 3] = 255;
        }
}

TEST(PeopleSheets, EachPersonInEachOutfitSitsLiesAndWalks) {
    CharacterLibrary library;
    chartest::LoadStarter(library);
    for (const SheetPerson& person : kSheetPeople) {
        SCOPED_TRACE(person.golden);
        platform::Image sheet;
        sheet.width = 3 * kSheetCell;
        // Three outfits by three skills make nine rows, so the sheet is 384 x 1152.
        sheet.height = static_cast<int32_t>(std::size(kSheetOutfits) * std::size(kSheetSkills)) * kSheetCell;
        sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
        int32_t row = 0;
        for (const char* outfit : kSheetOutfits) {
            const std::string suit = SheetSuit(outfit, person.build);
            // "b001fa_fit" worn in the tone "lgt" takes the texture "b001fa_lgt".
            const std::string texture = suit.substr(0, 6) + "_" + person.tone;
            const std::string head = std::string("c001") + person.build + "_round";
            for (const SheetSkill& s : kSheetSkills) {
                Skill* skill = library.GetSkillData(std::string(person.skills) + "-" + s.name);
                ASSERT_NE(skill, nullptr) << s.name;
                for (int32_t column = 0; column < 3; ++column) {
                    // A fresh device and body for every cell, so no clock, practice or dressing
                    // carries over from the one before. The body draws through the picture's
                    // device, so it is declared second and destroyed first.
                    BodyPicture picture{chartest::StarterRoot() + "Textures", chartest::StandardLights()};
                    ASSERT_EQ(picture.Status(), 0u);
                    CharacterBody body{library, &picture.Device()};
                    ASSERT_EQ(body.Init(nullptr, person.skeleton, "", ""), 0);
                    ASSERT_TRUE(body.AddDressing(suit, texture, 0)) << suit;
                    ASSERT_TRUE(body.AddDressing(head, head.substr(0, 6) + "_" + person.tone, 0));
                    ASSERT_TRUE(body.AddDressing(std::string(person.hands) + "_l", std::string("hu_") + person.tone, 0));
                    ASSERT_TRUE(body.AddDressing(std::string(person.hands) + "_r", std::string("hu_") + person.tone, 0));
                    ASSERT_NE(body.AddPractice(*skill, 1, 1.0f, 1.0f, 0), nullptr);
                    // The body is posed at the cell's time before the view is framed on it;
                    // framing first would fit the view to a different pose.
                    body.Update(kIdentityTransform, s.times[column]);
                    picture.Frame(body);
                    EXPECT_FALSE(IsEmptyScreenRect(picture.Draw(body))) << suit << " " << s.name;
                    PutCell(sheet, picture.Picture(), column, row);
                }
                // Advances once per skill within each outfit, so the walking row of the second
                // outfit is row 5.
                ++row;
            }
        }
        // A mismatch does not stop the loop, so the remaining people are still compared. The
        // ASSERTs above do end the whole test.
        EXPECT_TRUE(tova_test::MatchesGolden(sheet, std::string("character/golden/") + person.golden));
    }
}

}  // namespace

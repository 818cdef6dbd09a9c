#include "tools/contentc/NeighborhoodSources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>
#include <sstream>

#include "gamedata/BodyStrings.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/Family.h"
#include "gamedata/GlobalContext.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/StringSet.h"
#include "resfile/iResFile.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"
#include "tools/contentc/KeywordLines.h"
#include "world/GameStartupServices.h"

namespace {

constexpr size_t kHoodLongestName = 63;
constexpr int32_t kHoodMostMembers = 8;
constexpr int32_t kHoodMostPoints = 10;
// Person-data words of the five personality traits, in the order a member
// line gives them (neat, outgoing, active, playful, nice); kept x 100.
constexpr int32_t kHoodTraitWords[5] = {7, 6, 3, 5, 2};
constexpr int32_t kHoodTraitsVersion = 1;
// Person-data words of the ten interests, kept x 100 from the same version.
constexpr int32_t kHoodFirstInterestWord = 46;
// Person-data words of the job: career id and level index.
constexpr int32_t kHoodCareerWord = 56;
constexpr int32_t kHoodJobLevelWord = 57;
constexpr int32_t kHoodMostCareer = 10;
constexpr int32_t kHoodMostJobLevel = 9;
// The job's words are kept from the record's second data version on.
constexpr int32_t kHoodJobVersion = 2;
// A child's level word is its school grade (0 the best, 14 the worst): a
// new pupil starts at a middling "C".
constexpr int32_t kHoodFirstGrade = 7;
// Person-data word of the age in years, kept from the first data version;
// below 18 is a child, who wears the child's skeleton and builds.
constexpr int32_t kHoodAgeWord = 58;
constexpr int32_t kHoodAgeVersion = 1;
constexpr int32_t kHoodYoungestAge = 1;
constexpr int32_t kHoodChildBelowAge = 18;
constexpr int32_t kHoodOldestAge = 99;
// Person-data word of the sex (1 female), which the family pages read; the
// live person takes it from its body strings.
constexpr int32_t kHoodSexWord = 65;

bool HoodNumber(std::istringstream& in, int64_t low, int64_t high, int32_t& out) {
    std::string word;
    if (!(in >> word)) return false;
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(word, &used, 10);
    } catch (...) {
        return false;
    }
    if (used != word.size() || value < low || value > high) return false;
    out = static_cast<int32_t>(value);
    return true;
}

// A family's or member's name: quoted when it has blanks, 1 to 63
// characters, no control characters.
bool ReadHoodName(std::istringstream& in, std::string& out, std::string& error, const std::string& file, int number,
                  const std::string& what) {
    if (!ReadSourceWord(in, out) || out.empty()) return SourceLineFail(error, file, number, what + " needs a name");
    if (out.size() > kHoodLongestName)
        return SourceLineFail(error, file, number, "a " + what + " name has at most 63 characters");
    for (const char c : out)
        if (static_cast<unsigned char>(c) < 32) return SourceLineFail(error, file, number, "a control character in the name");
    return true;
}

const NeighborhoodSource::Family::Member* FindHoodMember(const NeighborhoodSource& source, const std::string& name) {
    for (const NeighborhoodSource::Family& f : source.families)
        for (const NeighborhoodSource::Family::Member& m : f.named)
            if (m.name == name) return &m;
    return nullptr;
}

bool ParseHoodMember(std::istringstream& in, const std::string& file, int number, NeighborhoodSource& out,
                     std::string& error) {
    if (out.families.empty()) return SourceLineFail(error, file, number, "a member comes after its family");
    NeighborhoodSource::Family& family = out.families.back();
    NeighborhoodSource::Family::Member member;
    member.line = number;
    if (!ReadHoodName(in, member.name, error, file, number, "member")) return false;
    if (FindHoodMember(out, member.name)) return SourceLineFail(error, file, number, "two members named " + member.name);
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        if (word == "age" && !member.age) {
            int32_t age = 0;
            if (!HoodNumber(in, kHoodYoungestAge, kHoodOldestAge, age))
                return SourceLineFail(error, file, number, "an age is 1 to 99 years");
            member.age = age;
            continue;
        }
        if (word == "sex" && !member.female) {
            std::string sex;
            if (!(in >> sex) || (sex != "female" && sex != "male"))
                return SourceLineFail(error, file, number, "a sex is female or male");
            member.female = sex == "female";
            continue;
        }
        if (word == "job" && !member.job) {
            std::array<int32_t, 2> job{};
            if (!HoodNumber(in, 1, kHoodMostCareer, job[0]) || !HoodNumber(in, 0, kHoodMostJobLevel, job[1]))
                return SourceLineFail(error, file, number, "a job is a career id of 1 to 10 and a level of 0 to 9");
            member.job = job;
            continue;
        }
        if (word != "personality" || member.personality)
            return SourceLineFail(error, file, number, "unknown or repeated \"" + word + "\"");
        std::array<int32_t, 5> points{};
        for (int32_t& p : points)
            if (!HoodNumber(in, 0, kHoodMostPoints, p))
                return SourceLineFail(error, file, number, "a personality is five points of 0 to 10");
        member.personality = points;
    }
    if (member.job && member.age && *member.age < kHoodChildBelowAge)
        return SourceLineFail(error, file, number, "a child goes to school, not to a job");
    if (family.members + static_cast<int32_t>(family.named.size()) >= kHoodMostMembers)
        return SourceLineFail(error, file, number, "a family has at most 8 members");
    family.named.push_back(std::move(member));
    return true;
}

bool ParseHoodRelationship(std::istringstream& in, const std::string& file, int number, NeighborhoodSource& out,
                           std::string& error) {
    NeighborhoodSource::Relationship r;
    r.line = number;
    if (!ReadHoodName(in, r.a, error, file, number, "member") || !ReadHoodName(in, r.b, error, file, number, "member"))
        return false;
    if (r.a == r.b) return SourceLineFail(error, file, number, "a relationship joins two members");
    if (!HoodNumber(in, -100, 100, r.value)) return SourceLineFail(error, file, number, "a relationship is -100 to 100");
    std::string rest;
    if (in >> rest && rest[0] != '#') return SourceLineFail(error, file, number, "unknown \"" + rest + "\"");
    out.relationships.push_back(std::move(r));
    return true;
}

// A looks line: a named member, then "skin KEY" and "head WORD", each at
// most once and at least one of them.
bool ParseHoodLooks(std::istringstream& in, const std::string& file, int number, NeighborhoodSource& out,
                    std::string& error) {
    NeighborhoodSource::Looks looks;
    looks.line = number;
    if (!ReadHoodName(in, looks.name, error, file, number, "member")) return false;
    if (!FindHoodMember(out, looks.name)) return SourceLineFail(error, file, number, "looks for a member no family has");
    for (const NeighborhoodSource::Looks& earlier : out.looks)
        if (earlier.name == looks.name) return SourceLineFail(error, file, number, "two looks lines for " + looks.name);
    auto plain = [](const std::string& word, size_t longest) {
        return !word.empty() && word.size() <= longest &&
               std::all_of(word.begin(), word.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    std::string word;
    while (in >> word) {
        if (word[0] == '#') break;
        std::string value;
        if (word == "skin" && looks.skin.empty()) {
            if (!(in >> value) || !plain(value, 3))
                return SourceLineFail(error, file, number, "a skin tone is a key of 1 to 3 letters");
            looks.skin = value;
        } else if (word == "head" && looks.head.empty()) {
            if (!(in >> value) || !plain(value, 20))
                return SourceLineFail(error, file, number, "a head is a word of 1 to 20 letters");
            looks.head = value;
        } else {
            return SourceLineFail(error, file, number, "unknown or repeated \"" + word + "\"");
        }
    }
    if (looks.skin.empty() && looks.head.empty())
        return SourceLineFail(error, file, number, "looks give a skin tone, a head or both");
    out.looks.push_back(std::move(looks));
    return true;
}

// The file of the folder named `name` ignoring case, without its
// extension; empty when there is none.
std::string FindHoodTexture(const std::filesystem::path& folder, const std::string& name) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        const std::string file = entry.path().filename().string();
        if (platform::EqualsNoCase(file, name + ".bmp")) return entry.path().stem().string();
    }
    return {};
}

// Dresses a body in the skin tone (every texture named for the old tone
// takes the new one) and the head of the build named by the word, as the
// looks editor names its choice (the suit, "HEAD-HEAD=", the suit's first
// nine letters, the skin key and "_plain"). The textures must be in the
// folder.
bool DressHoodLooks(StringSet& body, const NeighborhoodSource::Looks& looks, const std::filesystem::path& textures,
                    std::string& why) {
    if (!looks.skin.empty()) {
        const std::string old = "_" + tova::BodyStrings::Get(body, tova::kBodySkinKey);
        for (int n = 1; n <= body.GetCount(); ++n) {
            std::string entry = tova::BodyStrings::Get(body, n);
            if (entry.find('=') == std::string::npos || old.size() < 2 || !entry.ends_with(old)) continue;
            entry.replace(entry.size() - old.size(), old.size(), "_" + looks.skin);
            tova::BodyStrings::SetEntry(body, n, entry);
        }
        tova::BodyStrings::SetEntry(body, tova::kBodySkinKey, looks.skin);
        std::string suit, texture;
        tova::BodyStrings::SplitEntry(body, tova::kBodyChoice, suit, texture, false);
        const size_t sign = texture.find('=');
        if (sign == std::string::npos || FindHoodTexture(textures, texture.substr(sign + 1)).empty()) {
            why = "no body texture in the skin tone " + looks.skin;
            return false;
        }
    }
    if (looks.head.empty()) return true;
    const bool female = !platform::EqualsNoCase(tova::BodyStrings::Get(body, tova::kBodySex), "male");
    const bool child = platform::EqualsNoCase(tova::BodyStrings::Get(body, tova::kBodyAgeClass), "child");
    const std::string build = std::string(female ? "f" : "m") + (child ? "c" : "a");
    const std::string key = tova::BodyStrings::Get(body, tova::kBodySkinKey);
    // The head's number is the one its picture carries (c002fa_gi and the
    // key): the picture names only the word's first two letters, so two
    // heads sharing them cannot be told apart.
    const std::string tail = build + "_" + looks.head.substr(0, 2) + key + "_plain";
    std::vector<std::string> found;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(textures, failed)) {
        std::string name = entry.path().stem().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name.size() == 4 + tail.size() && name[0] == 'c' && name.ends_with(tail) &&
            platform::EqualsNoCase(entry.path().extension().string(), ".bmp"))
            found.push_back(name);
    }
    const std::string what = "head \"" + looks.head + "\" of the " +
                             (child ? (female ? "girl's" : "boy's") : (female ? "woman's" : "man's")) + " build";
    if (found.size() != 1) {
        why = found.empty() ? "no " + what + " in the skin tone " + key : "more than one " + what;
        return false;
    }
    tova::BodyStrings::SetEntry(body, tova::kHeadChoice,
                                found[0].substr(0, 4) + build + "_" + looks.head + ",HEAD-HEAD=" + found[0]);
    return true;
}

// The body's sex and age and the suits worn with them: suit and texture
// names carry the build, "fa_" and "ma_" for a woman's and a man's, "fc_"
// and "mc_" for a girl's and a boy's; a child's hands are the "hc_" suits
// and its skeleton the child's.
void DressHoodMember(StringSet& body, bool female, bool child) {
    const std::string to = std::string(female ? "f" : "m") + (child ? "c_" : "a_");
    for (int n = 1; n <= body.GetCount(); ++n) {
        std::string entry = tova::BodyStrings::Get(body, n);
        bool changed = false;
        for (const char* from : {"fa_", "ma_", "fc_", "mc_"}) {
            if (to == from) continue;
            for (size_t at = entry.find(from); at != std::string::npos; at = entry.find(from, at + to.size())) {
                entry.replace(at, to.size(), to);
                changed = true;
            }
        }
        // The hand suits are "h_l..." for a grown-up and "hc_l..." for a child.
        const std::string hand = entry.substr(0, entry.find(','));
        if (child && (hand.starts_with("h_l") || hand.starts_with("h_r"))) {
            entry.insert(1, "c");
            changed = true;
        } else if (!child && (hand.starts_with("hc_l") || hand.starts_with("hc_r"))) {
            entry.erase(1, 1);
            changed = true;
        }
        if (changed) tova::BodyStrings::SetEntry(body, n, entry);
    }
    tova::BodyStrings::SetEntry(body, tova::kBodySex, female ? "female" : "male");
    tova::BodyStrings::SetEntry(body, tova::kBodyAgeClass, child ? "child" : "adult");
}

// The name a player sees: the character's catalogue strings, its
// definition's label (what the live person is called on the lot) and the
// neighbour record; then the member's age and sex (its body strings, which
// the live person reads on its lot, and the neighbour record, which the
// family screens and the web pages read), personality and job.
bool NameHoodMember(tova::ObjectFolder& catalogue, tova::Neighbor& person,
                    const NeighborhoodSource::Family::Member& member) {
    tova::ObjectDefinition* d = catalogue.FindByGUID(static_cast<uint32_t>(person.guid));
    iResFile* file = d ? d->GetOwnFile() : nullptr;
    if (!file) return false;
    const ResId id = static_cast<ResId>(d->GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogStringsId));
    tova::CatalogStrings strings = d->GetCatalogStrings();
    strings.name = member.name;
    if (strings.Write(*file, id) != 0 || !d->Rename(member.name)) return false;
    person.name.Assign(member.name.c_str());
    StringSet* body = d->GetBodyStrings();
    if (!body) return false;
    if (member.age) {
        tova::BodyStrings::SetEntry(*body, tova::kBodyAge, std::to_string(*member.age));
        person.personData[kHoodAgeWord] = static_cast<int16_t>(*member.age);
        person.personDataVersion = std::max(person.personDataVersion, kHoodAgeVersion);
    }
    const bool child = member.age && *member.age < kHoodChildBelowAge;
    if (member.female || child) {
        const bool female = member.female ? *member.female
                                          : !platform::EqualsNoCase(tova::BodyStrings::Get(*body, tova::kBodySex), "male");
        DressHoodMember(*body, female, child);
    }
    if (body->Save() != 0) return false;
    // The record says what the body is, so the pages show what the lot does.
    const bool female = !platform::EqualsNoCase(tova::BodyStrings::Get(*body, tova::kBodySex), "male");
    person.personData[kHoodSexWord] = female ? 1 : 0;
    person.personDataVersion = std::max(person.personDataVersion, tova::Neighbor::KeptFromVersion(kHoodSexWord));
    if (member.personality) {
        for (size_t t = 0; t < member.personality->size(); ++t)
            person.personData[kHoodTraitWords[t]] = static_cast<int16_t>((*member.personality)[t] * 100);
        // The traits are words of the record's first data version: the
        // record keeps them, and the live person takes them on its lot.
        person.personDataVersion = std::max(person.personDataVersion, kHoodTraitsVersion);
    }
    if (member.job) {
        person.personData[kHoodCareerWord] = static_cast<int16_t>((*member.job)[0]);
        person.personData[kHoodJobLevelWord] = static_cast<int16_t>((*member.job)[1]);
        person.personDataVersion = std::max(person.personDataVersion, kHoodJobVersion);
    } else if (child) {
        person.personData[kHoodJobLevelWord] = static_cast<int16_t>(kHoodFirstGrade);
        person.personDataVersion = std::max(person.personDataVersion, kHoodJobVersion);
    }
    return true;
}

// An interests line: a named member, then ten points of 0 to 10.
bool ParseHoodInterests(std::istringstream& in, const std::string& file, int number, NeighborhoodSource& out,
                        std::string& error) {
    NeighborhoodSource::Interests interests;
    interests.line = number;
    if (!ReadHoodName(in, interests.name, error, file, number, "member")) return false;
    if (!FindHoodMember(out, interests.name))
        return SourceLineFail(error, file, number, "interests for a member no family has");
    for (const NeighborhoodSource::Interests& earlier : out.interests)
        if (earlier.name == interests.name)
            return SourceLineFail(error, file, number, "two interests lines for " + interests.name);
    for (int32_t& p : interests.points)
        if (!HoodNumber(in, 0, kHoodMostPoints, p))
            return SourceLineFail(error, file, number, "interests are ten points of 0 to 10");
    std::string rest;
    if (in >> rest && rest[0] != '#') return SourceLineFail(error, file, number, "unknown \"" + rest + "\"");
    out.interests.push_back(std::move(interests));
    return true;
}

// The interests are words of the record's first data version, as the
// traits: the live person takes them on its lot.
void SetHoodInterests(tova::Neighbor& person, const NeighborhoodSource::Interests& interests) {
    for (size_t i = 0; i < interests.points.size(); ++i)
        person.personData[kHoodFirstInterestWord + static_cast<int32_t>(i)] =
            static_cast<int16_t>(interests.points[i] * 100);
    person.personDataVersion = std::max(person.personDataVersion, kHoodTraitsVersion);
}

// What `from` thinks of `to`: today's regard and the lasting one alike.
void SetHoodRegard(tova::Neighbor& from, const tova::Neighbor& to, int32_t value) {
    from.relationships.SetSize(to.id, 2);
    from.relationships.SetValue(to.id, 0, value);
    from.relationships.SetValue(to.id, 1, value);
}

}  // namespace

bool ParseNeighborhoodSource(const std::string& name, const std::string& text, NeighborhoodSource& out,
                             std::string& error) {
    out = {};
    out.file = name;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        if (word == "member") {
            if (!ParseHoodMember(in, name, number, out, error)) return false;
            continue;
        }
        if (word == "relationship") {
            if (!ParseHoodRelationship(in, name, number, out, error)) return false;
            continue;
        }
        if (word == "looks") {
            if (!ParseHoodLooks(in, name, number, out, error)) return false;
            continue;
        }
        if (word == "interests") {
            if (!ParseHoodInterests(in, name, number, out, error)) return false;
            continue;
        }
        if (word != "family") return SourceLineFail(error, name, number, "unknown keyword \"" + word + "\"");
        NeighborhoodSource::Family family;
        family.line = number;
        if (!ReadHoodName(in, family.name, error, name, number, "family")) return false;
        bool lot = false, funds = false, members = false;
        while (in >> word) {
            if (word[0] == '#') break;
            int32_t value = 0;
            if (word == "tutorial" && !family.tutorial && !lot) {
                family.tutorial = true;
            } else if (word == "lot" && !lot && !family.tutorial) {
                if (!HoodNumber(in, 0, tova::Neighborhood::kLotCount, value))
                    return SourceLineFail(error, name, number, "lot is 0 to 11");
                family.lot = value;
                lot = true;
            } else if (word == "funds" && !funds) {
                if (!HoodNumber(in, 0, std::numeric_limits<int32_t>::max(), value))
                    return SourceLineFail(error, name, number, "funds are 0 or more");
                family.funds = value;
                funds = true;
            } else if (word == "members" && !members) {
                if (!HoodNumber(in, 0, kHoodMostMembers, value))
                    return SourceLineFail(error, name, number, "members are 0 to 8");
                family.members = value;
                members = true;
            } else {
                return SourceLineFail(error, name, number, "unknown or repeated \"" + word + "\"");
            }
        }
        out.families.push_back(std::move(family));
    }
    if (out.families.empty()) return SourceLineFail(error, name, number, "no family");
    for (const NeighborhoodSource::Relationship& r : out.relationships) {
        if (!FindHoodMember(out, r.a) || !FindHoodMember(out, r.b))
            return SourceLineFail(error, name, r.line, "a relationship names a member no family has");
    }
    return true;
}

bool WriteNeighborhoodSource(const NeighborhoodSource& source, const std::string& root, std::string& error) {
    std::string base = root;
    if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
    if (!platform::FileExists(base + "GameData/Global/Global.iff")) {
        error = source.file + ": the data root has no game data to make the neighbourhood with";
        return false;
    }
    // The game data loaded as the game starts: the catalogue with the
    // template person, the neighbourhood and the house its lots load into.
    cGameStartupServices startup;
    tova::GlobalContext context;
    context.dataRoot = base;
    context.startup = &startup;
    tova::GlobalContext* const previous = tova::gGlobalContext;
    tova::gGlobalContext = &context;
    struct Restore {
        tova::GlobalContext* previous;
        ~Restore() { tova::gGlobalContext = previous; }
    } restore{previous};
    if (!context.LoadGameData(0, 0, 0, "", "", "") || !context.neighborhood) {
        error = source.file + ": the game data of the root did not load";
        return false;
    }
    tova::Neighborhood& hood = *context.neighborhood;
    if (!context.objectFolder) {
        error = source.file + ": the data root has no object catalogue";
        return false;
    }
    std::map<std::string, int32_t> madeMembers;  // named member -> GUID
    if (const int status = hood.Init()) {
        error = source.file + ": the neighbourhood did not load (" + std::to_string(status) + ")";
        return false;
    }
    for (const NeighborhoodSource::Family& made : source.families) {
        const auto fail = [&](const std::string& why, int status) {
            error = source.file + ":" + std::to_string(made.line) + ": " + why + " (" + std::to_string(status) + ")";
            return false;
        };
        // The tutorial's household is family 0, which the tutorial's lot houses.
        tova::Family* family = made.tutorial ? hood.FindFamily(0) : hood.NewFamily();
        if (!family) return fail(made.tutorial ? "the neighbourhood has no family 0" : "no family number is free", -1);
        if (made.tutorial && family->GetMemberCount() != 0) return fail("family 0 has members already", -1);
        family->SetName(made.name.c_str());
        if (made.funds) family->funds = *made.funds;
        const int32_t number = family->number;
        const int32_t count = made.members + static_cast<int32_t>(made.named.size());
        for (int32_t m = 0; m < count; ++m) {
            tova::Neighbor* person = nullptr;
            if (const int status = hood.CreateUserCharacter(&person); status != 0 || !person)
                return fail("a member could not be made", status);
            if (m >= made.members) {
                const NeighborhoodSource::Family::Member& member = made.named[static_cast<size_t>(m - made.members)];
                if (!NameHoodMember(*context.objectFolder, *person, member))
                    return fail("the member " + member.name + " could not be named", -1);
                madeMembers[member.name] = person->guid;
                for (const NeighborhoodSource::Interests& interests : source.interests)
                    if (interests.name == member.name) SetHoodInterests(*person, interests);
                // Dressed before the family moves in: the lot keeps the
                // people as they are then.
                for (const NeighborhoodSource::Looks& looks : source.looks) {
                    if (looks.name != member.name) continue;
                    tova::ObjectDefinition* d = context.objectFolder->FindByGUID(static_cast<uint32_t>(person->guid));
                    StringSet* body = d ? d->GetBodyStrings() : nullptr;
                    std::string why = "the member has no body strings";
                    if (!body || !DressHoodLooks(*body, looks, base + "Textures", why) || body->Save() != 0) {
                        error = source.file + ":" + std::to_string(looks.line) + ": " + why;
                        return false;
                    }
                }
            }
            // Making a character may move the families: found again by number.
            family = hood.FindFamily(number);
            if (!family) return fail("the family went away", -1);
            if (const int status = hood.AddToFamily(*person, *family)) return fail("a member could not join", status);
        }
        if (made.lot > 0) {
            if (const int status = hood.MoveFamilyToLot(*family, made.lot))
                return fail("the family could not move into lot " + std::to_string(made.lot), status);
            // The house is theirs from the first start: their worth counts it.
            family->houseValue = hood.LotFileValue(made.lot);
        }
    }
    for (const NeighborhoodSource::Relationship& r : source.relationships) {
        tova::Neighbor* a = hood.FindNeighborByGUID(madeMembers[r.a]);
        tova::Neighbor* b = hood.FindNeighborByGUID(madeMembers[r.b]);
        if (!a || !b) {
            error = source.file + ":" + std::to_string(r.line) + ": the relationship's members are gone";
            return false;
        }
        SetHoodRegard(*a, *b, r.value);
        SetHoodRegard(*b, *a, r.value);
    }
    if (const int status = hood.Save(context.saveVersion)) {
        error = source.file + ": the neighbourhood could not be saved (" + std::to_string(status) + ")";
        return false;
    }
    return true;
}

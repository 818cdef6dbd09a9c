/*
 * Supplies a made-up family of four and six neighbours as the data behind the people windows. The
 * constructor fills mPeople once, and getters such as GetPersonMotive look a person up through
 * Find and fall back to a neutral value when the index is unknown. Face and relationship pictures
 * are drawn on first request, kept in mFaces and mRelImages, and released by the destructor.
 * Changes travel by flags: SelectPerson sets a bit, and TakeFlags hands the bits over and clears
 * them.
 */
#include "SmithsPeople.h"

#include <algorithm>
#include <cmath>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// A history that goes on adding its values and reports their slope.
class SmithsHistory : public windows::iAverageHistory {
public:
    void Add(int32_t value) override {
        mValues.push_back(value);
        if (mValues.size() > 10) mValues.erase(mValues.begin());
    }
    int32_t GetTrend() const override {
        if (mValues.size() < 2) return 0;
        // Newest minus oldest of the last ten values, held to -5..5: 40 then 43 gives 3, 40 then
        // 60 gives 5.
        return std::clamp(mValues.back() - mValues.front(), -5, 5);
    }
    void Clear() override { mValues.clear(); }

private:
    std::vector<int32_t> mValues;
};

// A round face: skin, eyes, and a mouth per mood row (0 calm, 1 happy, 2 sad).
void SmithsDrawFace(cGZBuffer& b, int32_t x0, int32_t y0, int32_t size, uint32_t skin, uint32_t hair, int32_t row,
                    bool dim) {
    // Turns 0xRRGGBB into a buffer colour; dim keeps two thirds of each channel, so 224 becomes
    // 149.
    auto colour = [&](uint32_t rgb) {
        uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, bl = rgb & 0xFF;
        if (dim) r = r * 2 / 3, g = g * 2 / 3, bl = bl * 2 / 3;
        return b.MakeColor(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(bl));
    };
    b.FillRect(colour(0x3A5C8C), {x0, y0, x0 + size, y0 + size});
    // For a size of 45 the radius is 18 and the centre 22 across and 24 down, which keeps the
    // circle inside the square.
    const int32_t cx = x0 + size / 2, cy = y0 + size / 2 + 2, r = size * 2 / 5;
    for (int32_t y = -r; y <= r; ++y)
        for (int32_t x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) b.FillRect4(colour(skin), cx + x, cy + y, cx + x + 1, cy + y + 1);
    // Hair repaints the upper part of the disc just filled with skin, rows -18 to -9 for a radius
    // of 18, so it has to follow the skin.
    for (int32_t y = -r; y <= -r / 2; ++y)
        for (int32_t x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r) b.FillRect4(colour(hair), cx + x, cy + y, cx + x + 1, cy + y + 1);
    const uint32_t ink = colour(0x202020);
    b.FillRect4(ink, cx - r / 2 - 1, cy - 3, cx - r / 2 + 2, cy, nullptr);
    b.FillRect4(ink, cx + r / 2 - 1, cy - 3, cx + r / 2 + 2, cy, nullptr);
    const int32_t mouthY = cy + r / 2;
    for (int32_t x = -r / 2; x <= r / 2; ++x) {
        // A parabola in integers, with y growing downwards: for r = 18 the middle bends by 81 / 10
        // / 2 = 4 pixels and the ends by 0. Row 1 pushes the middle down into a smile, row 2 up
        // into a frown, and row 0 stays straight.
        const int32_t bend = row == 1 ? (r / 2 * r / 2 - x * x) / (r / 2 + 1) / 2 : row == 2 ? -(r / 2 * r / 2 - x * x) / (r / 2 + 1) / 2 : 0;
        b.FillRect4(ink, cx + x, mouthY + bend, cx + x + 1, mouthY + bend + 2, nullptr);
    }
}

}  // namespace

// One person's record. A grade of -1 means no school, and userFile decides whether
// SetPersonDescription may write. Anything the constructor leaves out keeps the value given here.
struct SmithsPeople::Person {
    std::string name, text, description;
    int32_t age = 30;
    int32_t motives[16] = {};
    int32_t data[80] = {};
    uint32_t skin = 0xE0B090, hair = 0x603010;
    windows::PeopleJob job;
    int32_t grade = -1;
    int32_t sign = 0;
    bool atHome = true;
    bool userFile = true;
    std::vector<int32_t> relationships;
};

SmithsPeople::SmithsPeople(int32_t screenWidth, int32_t language) : mnScreenWidth(screenWidth), mnLanguage(language) {
    // The returned reference points into the heap object that the unique_ptr owns, so it stays
    // valid while more people are added; john is used again at the very end. Adding an index twice
    // would destroy the first person.
    auto add = [this](int32_t index, const char* name, int32_t age, uint32_t skin, uint32_t hair) -> Person& {
        auto p = std::make_unique<Person>();
        p->name = name;
        p->age = age;
        p->skin = skin;
        p->hair = hair;
        p->text = std::string(name) + " Smith of Vux Lane.";
        Person& ref = *p;
        mPeople[index] = std::move(p);
        return ref;
    };
    Person& john = add(1, "John", 35, 0xE8B890, 0x503018);
    // The position is the motive number: DeltaMeterPage's 7, 8 and 5 read 70, 30 and 55 here.
    const int32_t johnMotives[16] = {0, 0, 0, 40, 0, 55, -20, 70, 30, -45, 0, 0, 0, 15, 85, -70};
    std::copy(std::begin(johnMotives), std::end(johnMotives), john.motives);
    // Traits: nice 2, active 3, playful 5, outgoing 6, neat 7; skills:
    // cooking 10, charisma 11, mechanical 12, creativity 15, body 17, logic 18.
    const std::pair<int32_t, int32_t> johnData[] = {{7, 250}, {6, 700}, {3, 500}, {5, 900}, {2, 100},
                                                    {10, 350}, {12, 120}, {11, 600}, {17, 1000}, {18, 480}, {15, 200}};
    for (const auto& [field, value] : johnData) john.data[field] = value;
    john.job.hasJob = true;
    john.job.track = 3;
    john.job.title = "Line Cook";
    john.job.description = "Cooks at the diner on Vux Lane.";
    john.job.salary = 210;
    john.job.performance = 42;
    john.job.startHour = 9;
    john.job.endHour = 15;
    john.job.friendsNeeded = 4;
    john.job.promotionNeed[0] = 500;
    john.job.promotionNeed[2] = 300;
    john.sign = 5;
    john.description = "Loves a good barbecue and terrible jokes.";
    Person& mary = add(2, "Mary", 33, 0xF0C8A0, 0xC09030);
    const int32_t maryMotives[16] = {0, 0, 0, -40, 0, 10, 60, -30, 50, 20, 0, 0, 0, 40, -10, 35};
    std::copy(std::begin(maryMotives), std::end(maryMotives), mary.motives);
    mary.sign = 9;
    mary.atHome = false;
    mary.job.hasJob = true;
    mary.job.track = 7;
    mary.job.title = "Lab Assistant";
    Person& tim = add(3, "Tim", 9, 0xE0A878, 0x402010);
    const int32_t timMotives[16] = {0, 0, 0, 0, 0, 80, 20, 45, 60, 70, 0, 0, 0, 10, 90, 30};
    std::copy(std::begin(timMotives), std::end(timMotives), tim.motives);
    // 11 is an A in GetGradeName, and Lucy's 6 below a C+.
    tim.grade = 11;
    tim.sign = 2;
    Person& lucy = add(4, "Lucy", 6, 0xF4D0B0, 0xE0B040);
    lucy.grade = 6;
    mFamily = {1, 2, 3, 4};
    const char* neighbours[6] = {"Ada Brook", "Ben Cole", "Cara Dunn", "Dev Ellis", "Eve Ford", "Finn Gale"};
    // Neighbours get 10 to 15, clear of the family's 1 to 4. The skin step never carries between
    // channels: the last is 0xE7B285.
    for (int32_t i = 0; i < 6; ++i) add(10 + i, neighbours[i], 40, 0xD8A880 + static_cast<uint32_t>(i) * 0x030201, 0x302010);
    john.relationships = {2, 3, 4, 10, 11, 12, 13, 14, 15};
}

// The image getters return these cached buffers without adding a reference, so the table keeps
// ownership until here. An entry is null when its buffer could not be created.
SmithsPeople::~SmithsPeople() {
    for (auto& [index, face] : mFaces)
        if (face != nullptr) face->Release();
    for (auto& [index, picture] : mRelImages)
        if (picture != nullptr) picture->Release();
}

void SmithsPeople::SelectPerson(int32_t person) {
    mnSelected = person;
    mnFlags |= 8;
}

bool SmithsPeople::IsAsianLanguage() const { return mnLanguage == 15 || (mnLanguage >= 17 && mnLanguage <= 20); }

uint32_t SmithsPeople::TakeFlags() {
    const uint32_t f = mnFlags;
    mnFlags = 0;
    return f;
}

const SmithsPeople::Person* SmithsPeople::Find(int32_t person) const {
    auto it = mPeople.find(person);
    return it == mPeople.end() ? nullptr : it->second.get();
}

// member is a place in the family, the result a person index: 0 gives 1, and 4 gives -1 as there
// is no fifth member.
int32_t SmithsPeople::GetFamilyMemberIndex(int32_t member) const {
    return member >= 0 && static_cast<size_t>(member) < mFamily.size() ? mFamily[static_cast<size_t>(member)] : -1;
}

int32_t SmithsPeople::GetPersonMotive(int32_t person, int32_t motive) const {
    const Person* p = Find(person);
    return p != nullptr && motive >= 0 && motive < 16 ? p->motives[motive] : 0;
}

int32_t SmithsPeople::GetPersonAge(int32_t person) const { return Find(person) ? Find(person)->age : 0; }

int32_t SmithsPeople::GetPersonData(int32_t person, int32_t field) const {
    const Person* p = Find(person);
    return p != nullptr && field >= 0 && field < 80 ? p->data[field] : 0;
}

std::string SmithsPeople::GetPersonName(int32_t person) const { return Find(person) ? Find(person)->name : ""; }

std::string SmithsPeople::GetPersonTableText(int32_t person) const { return Find(person) ? Find(person)->text : ""; }

std::string SmithsPeople::GetPersonDescription(int32_t person) const {
    return Find(person) ? Find(person)->description : "";
}

bool SmithsPeople::SetPersonDescription(int32_t person, const std::string& text) {
    auto it = mPeople.find(person);
    if (it == mPeople.end() || !it->second->userFile) return false;
    it->second->description = text;
    return true;
}

cGZBuffer* SmithsPeople::GetPersonFaceImage(int32_t person) {
    const Person* p = Find(person);
    if (p == nullptr) return nullptr;
    // A reference into the map, so assigning face fills the cache. If creation fails, the entry
    // stays null and the next call tries again.
    cGZBuffer*& face = mFaces[person];
    if (face == nullptr) {
        // Four columns by three rows of 45-pixel cells, 180 by 135. Rows are moods, and the last
        // column is dimmed.
        face = GZCreateScreenBuffer(180, 135);
        if (face == nullptr) return nullptr;
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t col = 0; col < 4; ++col)
            {
                SmithsDrawFace(*face, col * 45, row * 45, 45, p->skin, p->hair, row, col == 3);
                // The pressed column (the selected person) wears a gold rim.
                if (col == 1) face->FrameRect({col * 45, row * 45, col * 45 + 45, row * 45 + 45}, face->MakeColor(240, 200, 60), 2);
            }
    }
    return face;
}

cGZBuffer* SmithsPeople::GetPersonRelImage(int32_t person) {
    const Person* p = Find(person);
    if (p == nullptr) return nullptr;
    cGZBuffer*& picture = mRelImages[person];
    if (picture == nullptr) {
        picture = GZCreateScreenBuffer(5 * 38, 38);
        if (picture == nullptr) return nullptr;
        // From sullen (column 0) through calm to beaming (column 4).
        const int32_t rows[5] = {2, 2, 0, 1, 1};
        for (int32_t col = 0; col < 5; ++col) SmithsDrawFace(*picture, col * 38, 0, 38, p->skin, p->hair, rows[col], false);
    }
    return picture;
}

bool SmithsPeople::IsPersonAtHome(int32_t person) const { return Find(person) ? Find(person)->atHome : true; }

windows::PeopleJob SmithsPeople::GetPersonJob(int32_t person) const {
    return Find(person) ? Find(person)->job : windows::PeopleJob{};
}

// Callers have to check hasSchool: the returned grade is -1 for someone without school but 0, an F
// by name, for an unknown person.
int32_t SmithsPeople::GetSchoolGrade(int32_t person, bool& hasSchool) const {
    const Person* p = Find(person);
    hasSchool = p != nullptr && p->grade >= 0;
    return p != nullptr ? p->grade : 0;
}

std::string SmithsPeople::GetGradeName(int32_t grade) const {
    static const char* const kNames[] = {"F", "D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};
    return grade >= 0 && grade <= 12 ? kNames[grade] : "?";
}

int32_t SmithsPeople::GetZodiacSign(int32_t person) const { return Find(person) ? Find(person)->sign : 0; }

std::string SmithsPeople::GetZodiacName(int32_t sign) const {
    static const char* const kSigns[] = {"Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo",
                                         "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};
    // Signs count from 1, so John's 5 is Leo and the default 0 gives an empty name.
    return sign >= 1 && sign <= 12 ? kSigns[sign - 1] : "";
}

void SmithsPeople::CollectRelationshipIndices(int32_t person, std::vector<int32_t>& out) const {
    out.clear();
    if (const Person* p = Find(person)) out = p->relationships;
}

// Values come from a formula, so they are repeatable and depend on direction: 2 to 1 gives (74 +
// 53) % 201 - 100 = 27, while 1 to 2 is set to 95. On false, value and marks are left untouched.
bool SmithsPeople::GetRelationship(int32_t from, int32_t to, int32_t& value, int32_t& marks) const {
    if (Find(from) == nullptr || Find(to) == nullptr || from == to) return false;
    value = static_cast<int32_t>((from * 37 + to * 53) % 201) - 100;
    if (from == 1 && to == 2) value = 95;
    // Above 60 gives 0x100, as for 1 to 3: 196 - 100 = 96. Only John to Mary has the low bit as
    // well.
    marks = from == 1 && to == 2 ? 0x101 : (value > 60 ? 0x100 : 0);
    return true;
}

float SmithsPeople::GetJobProgress(int32_t person) const { return person == 1 ? 0.45f : 0.2f; }

windows::PeopleHouseFacts SmithsPeople::GetHouseFacts() const {
    windows::PeopleHouseFacts h;
    h.size = 60;
    h.furnishings = 45;
    h.yard = 105;
    h.upkeep = 80;
    h.layout = 30;
    h.overall = 64;
    h.area = 1200;
    h.rooms = 6;
    h.floors = 1;
    h.sizeClass = 1;
    return h;
}

// Each call makes a separate history, starting empty with a trend of 0.
std::unique_ptr<windows::iAverageHistory> SmithsPeople::MakeHistory() { return std::make_unique<SmithsHistory>(); }

/*
 * Answers questions about neighbours, families, grades and careers by looking them up in the
 * neighbourhood and the career list. Each query finds its record first and gives nullopt when
 * there is none, so a caller can tell "unknown" from an empty name or a zero. The family changes
 * at the end turn the neighbourhood's result codes, where 0 means done, into true or false.
 */
#include "neighborhood/PrimitiveNeighbourhood.h"

#include "gamedata/Careers.h"
#include "gamedata/Family.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"

namespace {
// Indexes into a neighbour's personData, read together by PersonCareer.
constexpr int32_t kPrimitiveCareerField = 56;
constexpr int32_t kPrimitiveJobLevelField = 57;
}  // namespace

bool cPrimitiveNeighbourhood::HasRecord(int16_t neighbourId) const { return mHood.GetNeighbor(neighbourId) != nullptr; }

std::optional<std::string> cPrimitiveNeighbourhood::NeighbourName(int16_t neighbourId) const {
    const tova::Neighbor* n = mHood.GetNeighbor(neighbourId);
    if (!n) return std::nullopt;
    return std::string(n->name.c_str());
}

// A known neighbour without a family gives 0, not nullopt; MoveToLotFamily relies on the same
// meaning of 0.
std::optional<int16_t> cPrimitiveNeighbourhood::FamilyOf(int16_t neighbourId) const {
    const tova::Neighbor* n = mHood.GetNeighbor(neighbourId);
    if (!n) return std::nullopt;
    return n->personData[tova::kPersonDataFamily];
}

std::optional<std::string> cPrimitiveNeighbourhood::FamilyName(int16_t family) const {
    const tova::Family* f = mHood.FindFamily(family);
    if (!f) return std::nullopt;
    return std::string(f->GetName());
}

std::optional<int32_t> cPrimitiveNeighbourhood::FamilyWorth(int16_t family) const {
    const tova::Family* f = mHood.FindFamily(family);
    if (!f) return std::nullopt;
    return mHood.GetFamilyWorth(*f);
}

// The career list has no separate sign for an unknown grade here, so an empty name is taken as
// one.
std::optional<std::string> cPrimitiveNeighbourhood::GradeText(int32_t grade) const {
    std::string text = tova::CareerList::Instance().GetGradeName(grade);
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> cPrimitiveNeighbourhood::CareerLevelText(int32_t career, int32_t level, tova::CareerText which,
                                                                   bool alternate) const {
    const tova::cCareer* c = tova::CareerList::Instance().FindCareer(career);
    // Levels count from 0: a career with 10 levels accepts 0 to 9.
    if (!c || level < 0 || level >= static_cast<int32_t>(c->levels.size())) return std::nullopt;
    const tova::CareerLevel& l = c->levels[static_cast<size_t>(level)];
    switch (which) {
        case tova::CareerText::kName: return l.GetTitle(alternate);
        case tova::CareerText::kDescription: return l.description;
        case tova::CareerText::kOffer: return l.GetText(alternate);
    }
    // Reached only when the value is none of the three kinds above.
    return std::nullopt;
}

std::optional<tova::iPrimitiveNeighbourhood::Career> cPrimitiveNeighbourhood::PersonCareer(int16_t neighbourId) const {
    const tova::Neighbor* n = mHood.GetNeighbor(neighbourId);
    if (!n) return std::nullopt;
    Career out;
    out.career = n->personData[kPrimitiveCareerField];
    out.level = n->personData[kPrimitiveJobLevelField];
    return out;
}

void cPrimitiveNeighbourhood::SetTutorialState(int32_t n) { mHood.SetTutorialState(n); }

bool cPrimitiveNeighbourhood::MoveToLotFamily(int16_t neighbourId) {
    tova::Neighbor* n = mHood.GetNeighbor(neighbourId);
    const int32_t lot = mHood.GetCurrentHouseNumber();
    // A lot number of 0 or less means no lot is loaded, so no family is looked for and the move is
    // refused.
    tova::Family* family = lot > 0 ? mHood.FindFamilyByHouse(lot) : nullptr;
    if (!n || !family) return false;
    // The old family is left before the new one is joined; a refused removal stops the move with
    // the person still where they were.
    if (n->personData[tova::kPersonDataFamily] != 0 && mHood.RemoveFromFamily(*n) != 0) return false;
    return mHood.AddToFamily(*n, *family) == 0;
}

bool cPrimitiveNeighbourhood::RemoveFromFamily(int16_t neighbourId) {
    tova::Neighbor* n = mHood.GetNeighbor(neighbourId);
    return n && mHood.RemoveFromFamily(*n) == 0;
}

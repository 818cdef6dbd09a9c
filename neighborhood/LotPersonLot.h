// The person table's view of the loaded lot: the people of the house's
// object module, made from their catalogue definitions, placed, removed,
// selected and sent into their trees, and the simulator's pace. The lot is
// asked for on every call, as each lot the game loads brings new parts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "neighborhood/PersonTable.h"

class cLotHouseParts;

namespace tova {
class ObjectFolder;
class cXObject;
class iSampleArt;
}  // namespace tova

class cLotPersonLot : public iPersonLot {
public:
    // `parts` gives the loaded house's parts (null: no lot).
    using PartsOf = std::function<cLotHouseParts*()>;
    cLotPersonLot(PartsOf parts, tova::ObjectFolder& catalogue) : mParts(std::move(parts)), mCatalogue(catalogue) {}
    ~cLotPersonLot() override;
    cLotPersonLot(const cLotPersonLot&) = delete;
    cLotPersonLot& operator=(const cLotPersonLot&) = delete;

    // What draws the catalogue's objects (the renderer sits above this
    // folder); asked for when an icon is first needed, null: no icons.
    using ArtOf = std::function<tova::iSampleArt*()>;
    void SetIconArt(ArtOf art) { mArt = std::move(art); }
    // The definition drawn once into an icon cell on the key colour, so the
    // action icon's backing shows around it; kept for the next asks.
    cGZBuffer* CatalogueIcon(int32_t guid) override;
    static constexpr int32_t kIconSize = 45;

    std::vector<PersonActionView> ActionsOf(int32_t guid) override;
    bool IsOnLot(int32_t guid) override { return LivePerson(guid) != nullptr; }
    int16_t* LiveData(int32_t guid) override;
    const float* LiveMotives(int32_t guid) override;
    // A person with a body gets one made anew, dressed in its new looks.
    bool RebuildModel(int32_t guid) override;
    int32_t SelectedGuid() override;
    void Select(int32_t guid) override;
    // From the middle of the lot outwards, the first place the person fits;
    // with none the person is deleted again.
    bool Materialise(int32_t guid) override;
    void Remove(int32_t guid) override;
    bool RunTree(int32_t guid, const std::string& name) override;
    // Bit of the live person's state flags.
    void SetStateBit(int32_t guid, int32_t bit) override;
    void SetSpeed(int32_t speed) override;

    // The live person of that definition, or null.
    tova::cXObject* LivePerson(int32_t guid);

private:
    PartsOf mParts;
    tova::ObjectFolder& mCatalogue;
    ArtOf mArt;
    // One reference each; null for a definition that draws nothing.
    std::map<int32_t, cGZBuffer*> mIcons;
};

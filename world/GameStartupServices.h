// The start-up services of the game as far as the world layer knows them:
// the object classes a lot is made of, the house's parts over the world,
// the object module and the simulator, and the neighbourhood's view of that
// lot (money, the first day, the tutorial flag, the persons standing there).
// What lies above (palette, sounds, viewer, terrain) keeps the defaults
// until the layers that make them extend this.
#pragma once

#include <map>
#include <memory>

#include "gamedata/NeighborhoodCatalogServices.h"
#include "gamedata/StartupServices.h"

namespace tova {
class ObjectModule;
}  // namespace tova

class cFixedWorld;
class cLotHouseParts;
class iPatternUsage;
class iWorldPrices;

// The neighbourhood over the catalogue and the loaded lot's parts.
class cLotNeighborhoodServices : public tova::NeighborhoodCatalogServices {
public:
    using NeighborhoodCatalogServices::NeighborhoodCatalogServices;
    void SetParts(cLotHouseParts* parts) { mParts = parts; }

    int32_t GetMoney() override;
    void SetMoney(int32_t money) override;
    tova::LotValueFigures GetLotFigures() override;
    bool IsTutorialLot() override;
    void StartFirstDay(int32_t hour) override;
    std::vector<tova::LotPersonObject> GetLotPersonObjects() override;
    // What a family history row counts: the people and the house's figures
    // and ratings, the day's money by the budget's rows, the funds.
    std::vector<tova::LotPersonFacts> GetLotPersons() override;
    tova::LotDayFigures GetLotDayFigures() override;
    void SetVisitorMark(int16_t object, int16_t mark) override;
    void RemoveLotObject(int16_t object) override;
    bool HasObjectOfGuid(int32_t guid) override;
    void RemoveLiveObjectsOf(int32_t guid) override;
    // The tutorial's controller: made on the lot from the catalogue, its
    // trees run by name, kept away while the application's switch is on.
    bool CreateObjectOfGuid(int32_t guid) override;
    void RunObjectTree(int32_t guid, const std::string& tree) override;
    bool IsApplicationSwitchOn() override { return mApplicationSwitch; }
    void SetApplicationSwitch(bool on) { mApplicationSwitch = on; }
    // Every person leaves the lot; with clearBuilt the house goes too:
    // every object but the lot's own, the walls, floors and pool.
    void ClearLotForEviction(bool clearBuilt) override;
    // The family's missing members made from the catalogue and placed near
    // the middle of the lot's front edge, each with its body.
    bool PlaceFamilyMembers(const std::vector<int32_t>& members, std::string& error) override;
    void ForEachLotPerson(const std::function<void(tova::NeighborhoodPerson&)>& visit) override;
    void SetLotFamily(const std::vector<int16_t>& neighborIds) override;

private:
    static void ClearBuilt(tova::ObjectModule& module, cFixedWorld& world);

    cLotHouseParts* mParts = nullptr;
    bool mApplicationSwitch = false;
    // Marks by object id: 0 a member of the lot's family, else a visitor.
    std::map<int16_t, int16_t> mVisitorMarks;
};

class cGameStartupServices : public tova::StartupServices {
public:
    void RegisterObjectClasses() override;
    tova::HousePartsFactory MakeHousePartsFactory(tova::ObjectFolder& catalogue) override;
    std::unique_ptr<tova::NeighborhoodServices> MakeNeighborhoodServices(tova::ObjectFolder& catalogue) override;
    void PublishHouse(tova::House& house, tova::GlobalContext& context) override;

    cLotHouseParts* GetParts() const { return mParts; }

protected:
    // Where the houses made from now on take their prices and pattern usage.
    void SetWorldPatterns(const iWorldPrices* prices, iPatternUsage* patterns) {
        mPrices = prices;
        mPatterns = patterns;
    }

    // The neighbourhood's services; the layers above add their own.
    virtual std::unique_ptr<cLotNeighborhoodServices> NewNeighborhoodServices(tova::ObjectFolder& catalogue) {
        return std::make_unique<cLotNeighborhoodServices>(catalogue);
    }

private:
    cLotHouseParts* mParts = nullptr;
    cLotNeighborhoodServices* mNeighborhood = nullptr;
    const iWorldPrices* mPrices = nullptr;
    iPatternUsage* mPatterns = nullptr;
};

#include "neighborhood/NeighborhoodStartupServices.h"

#include "gamedata/GlobalContext.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/FamilyNeighborhoodServices.h"
#include "neighborhood/LotPersonLot.h"
#include "neighborhood/PrimitiveNeighbourhood.h"
#include "neighborhood/WebExportGame.h"
#include "simulation/GameServices.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

cNeighborhoodStartupServices::cNeighborhoodStartupServices() = default;

cNeighborhoodStartupServices::cNeighborhoodStartupServices(const std::string& dataRoot)
    : cHouseViewStartupServices(dataRoot) {}

cNeighborhoodStartupServices::~cNeighborhoodStartupServices() {
    tova::GameServices& services = tova::GameServices::Get();
    if (services.neighbourhood == mPrimitives.get()) services.neighbourhood = nullptr;
    if (GetFamilyContext() == &mFamilies) SetFamilyContext(nullptr);
    mPeople.SetLot(nullptr);
}

std::unique_ptr<cLotNeighborhoodServices> cNeighborhoodStartupServices::NewNeighborhoodServices(
    tova::ObjectFolder& catalogue) {
    auto services = std::make_unique<cFamilyNeighborhoodServices>(catalogue);
    mServices = services.get();
    mPersonLot = std::make_unique<cLotPersonLot>([this] { return GetParts(); }, catalogue);
    // The character files are written through the catalogue's open copies.
    mPeople.SetOpenFileSource([&catalogue](int32_t guid) -> iResFile* {
        tova::ObjectDefinition* definition = catalogue.FindByGUID(static_cast<uint32_t>(guid));
        return definition ? definition->GetOwnFile() : nullptr;
    });
    return services;
}

void cNeighborhoodStartupServices::PublishHouse(tova::House& house, tova::GlobalContext& context) {
    cGameStartupServices::PublishHouse(house, context);
    if (!context.neighborhood) return;
    mPrimitives = std::make_unique<cPrimitiveNeighbourhood>(*context.neighborhood);
    tova::GameServices::Get().neighbourhood = mPrimitives.get();
    mPeople.Build(*context.neighborhood, mServices);
    mPeople.SetLot(mPersonLot.get());
    // Frames and fallbacks of the portraits are interface pictures by id.
    mPeople.SetImageSource([](int32_t id) -> cGZBuffer* {
        cGZBuffer* image = nullptr;
        return LoadImageByResID(id, image, 0) ? image : nullptr;
    });
    mFamilies.neighborhood = context.neighborhood;
    mFamilies.people = &mPeople;
    mFamilies.saveVersion = context.saveVersion;
    mFamilies.exportWebPages = [](int32_t family) { return ExportFamilyWebPages(family); };
    // A family that came in from a file has its faces drawn at once from
    // its bodies: the file carries thumbnails only, and each new character
    // starts as a copy of the template, portraits and all.
    mFamilies.touchPortrait = [people = &mPeople](int32_t person) { people->RegeneratePortraits(person); };
    SetFamilyContext(&mFamilies);
}

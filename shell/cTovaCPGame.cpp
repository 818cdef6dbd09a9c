#include "shell/cTovaCPGame.h"

#include "houseview/PatternCatalog.h"
#include "resfile/SeqResFile.h"
#include "shell/Catalog.h"

namespace shell {

cTovaCPGame::cTovaCPGame(tova::ObjectFolder* objects, std::string dataRoot, bool rebuild)
    : mpObjects(objects), mDataRoot(std::move(dataRoot)), mRebuild(rebuild) {}

cTovaCPGame::~cTovaCPGame() = default;

Catalog* cTovaCPGame::MakeCatalog() {
    if (mpCatalog) return mpCatalog.get();
    mpFloors = std::make_unique<tova::FloorCatalog>();
    mpFloors->Load(mDataRoot);
    mpWallpapers = std::make_unique<tova::WallpaperCatalog>();
    mpWallpapers->Load(mDataRoot);
    CatalogSources sources;
    sources.objects = mpObjects;
    sources.floors = mpFloors.get();
    sources.wallpapers = mpWallpapers.get();
    mpBuildFile = std::make_unique<StdResFile>();
    if (mpBuildFile->Open(mDataRoot + "GameData/build") == 0) sources.buildFile = mpBuildFile.get();
    sources.rebuild = mRebuild;
    mpCatalog = std::make_unique<Catalog>();
    mpCatalog->Build(sources);
    return mpCatalog.get();
}

}  // namespace shell

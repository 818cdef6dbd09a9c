#include "shell/DataRootPrices.h"

#include "resfile/SeqResFile.h"

namespace shell {

DataRootPrices::DataRootPrices(const std::string& dataRoot) : mPrices(mPatterns) {
    mPatterns.Load(dataRoot);
    // Only the build file's entries price walls and pool tiles; the
    // catalogue's floors, wallpapers and objects do not.
    CatalogSources sources;
    mBuildFile = std::make_unique<StdResFile>();
    if (mBuildFile->Open(dataRoot + "GameData/build") == 0) sources.buildFile = mBuildFile.get();
    mCatalog.Build(sources);
    mPrices.UseCatalog([this]() -> const Catalog* { return &mCatalog; });
}

DataRootPrices::~DataRootPrices() = default;

}  // namespace shell

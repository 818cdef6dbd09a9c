// The world's prices of a data root as the game sets them once it has
// loaded its catalogues: floors and wallpapers from the pattern catalogues,
// walls and pool tiles from the build catalogue's entries in GameData/build.
// A lot valued with them outside the game (the content compiler's starter
// houses) is worth what the game counts when it plays the lot.
#pragma once

#include <memory>
#include <string>

#include "houseview/PatternCatalogs.h"
#include "shell/Catalog.h"
#include "shell/ShellWorldPrices.h"

class StdResFile;

namespace shell {

class DataRootPrices {
public:
    // `dataRoot` ends with a separator, as the game's own does.
    explicit DataRootPrices(const std::string& dataRoot);
    ~DataRootPrices();
    DataRootPrices(const DataRootPrices&) = delete;
    DataRootPrices& operator=(const DataRootPrices&) = delete;

    const iWorldPrices& Prices() const { return mPrices; }

private:
    tova::PatternCatalogs mPatterns;
    std::unique_ptr<StdResFile> mBuildFile;
    Catalog mCatalog;
    ShellWorldPrices mPrices;
};

}  // namespace shell

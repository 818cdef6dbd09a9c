// New user characters for the make-new-character primitive: a character
// file copied from the template with its neighbour record and definition,
// its looks chosen through the appearance editor, its catalogue name
// written into its file, and deleted again when the primitive gives up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "simulation/GameServices.h"

namespace tova {
class iAppearanceHost;
class Neighborhood;
class ObjectFolder;
}  // namespace tova

class cCharacterMaker : public tova::iCharacterMaker {
public:
    // The host lists the suits of the character library the editor matches.
    cCharacterMaker(tova::Neighborhood& hood, tova::ObjectFolder& catalogue, tova::iAppearanceHost& host,
                    std::vector<std::string> textureSearchPath);
    std::unique_ptr<tova::iNewCharacter> CreateUserCharacter() override;

private:
    tova::Neighborhood& mHood;
    tova::ObjectFolder& mCatalogue;
    tova::iAppearanceHost& mHost;
    std::vector<std::string> mTextureSearchPath;
};

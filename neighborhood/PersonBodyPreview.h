// The game's preview renderer for create-a-character: the person's body as
// its body strings dress it (skeleton, body, head and hands with their
// textures), turned about the vertical axis, drawn alone under the standard
// light set and scaled into the preview's size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "neighborhood/cWinVitaBtn.h"

class StringSet;

namespace tova {
class CharacterLibrary;
namespace chr {
class BodyPicture;
}
}  // namespace tova

class cPersonBodyPreview : public iPersonPreviewRenderer {
public:
    // `bodyStrings` gives a person's body strings by GUID (null: unknown).
    using BodyStringsOf = std::function<StringSet*(uint32_t guid)>;
    cPersonBodyPreview(BodyStringsOf bodyStrings, tova::CharacterLibrary& library, const std::string& dataRoot);
    ~cPersonBodyPreview() override;
    // False when the standard lights or the 3D device could not be made.
    bool IsReady() const;
    cGZBuffer* RenderPreview(uint32_t guid, float angle, int32_t width, int32_t height) override;

private:
    BodyStringsOf mBodyStrings;
    tova::CharacterLibrary& mLibrary;
    std::unique_ptr<tova::chr::BodyPicture> mpPicture;
};

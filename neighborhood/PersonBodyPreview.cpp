/*
 * Draws a person's body, dressed from its body strings, into a new screen buffer of the asked
 * size. The constructor loads the light set and then makes the picture device; if either fails the
 * device stays null and RenderPreview gives null. A render builds two bodies: one turned and
 * drawn, one unturned that only sets the camera. The drawn picture is then sampled pixel by pixel
 * into the buffer, leaving the background in the key colour.
 */
#include "neighborhood/PersonBodyPreview.h"

#include <algorithm>
#include <vector>

#include "character/BodyPicture.h"
#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/LightSet.h"
#include "gamedata/BodyStrings.h"
#include "resfile/StringSet.h"
#include "tarn/Transform.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace {

// The body strings that dress the preview: body, head and the two plain hands.
constexpr int kPreviewSuitEntries[] = {2, 3, 18, 19};

}  // namespace

cPersonBodyPreview::cPersonBodyPreview(BodyStringsOf bodyStrings, tova::CharacterLibrary& library,
                                       const std::string& dataRoot)
    : mBodyStrings(std::move(bodyStrings)), mLibrary(library) {
    std::string root = dataRoot;
    if (!root.empty() && root.back() != '/') root += '/';
    SetLightSearchPath(root + "Lights");
    std::vector<LightRecord> lights;
    // The lights go into the device's constructor, so they must load first; the early return
    // leaves mpPicture null, which IsReady reports.
    if (LoadLightSet("stdlight", lights) != 0) return;
    mpPicture = std::make_unique<tova::chr::BodyPicture>(root + "Textures", lights);
    if (mpPicture->Status() != 0) mpPicture.reset();
}

cPersonBodyPreview::~cPersonBodyPreview() = default;

bool cPersonBodyPreview::IsReady() const { return mpPicture != nullptr; }

cGZBuffer* cPersonBodyPreview::RenderPreview(uint32_t guid, float angle, int32_t width, int32_t height) {
    StringSet* strings = mBodyStrings ? mBodyStrings(guid) : nullptr;
    if (!mpPicture || !strings || width <= 0 || height <= 0) return nullptr;
    tova::chr::CharacterBody body(mLibrary, &mpPicture->Device());
    if (body.Init(nullptr, tova::BodyStrings::Get(*strings, 1), "", "", 0) != 0) return nullptr;
    for (int entry : kPreviewSuitEntries) {
        std::string suit, texture;
        tova::BodyStrings::SplitEntry(*strings, entry, suit, texture, false);
        // Only what follows the first '=' is used as the texture: "a=b" gives "b", and a plain "b"
        // stays "b".
        const size_t sign = texture.find('=');
        if (!suit.empty()) body.AddDressing(suit, sign == std::string::npos ? texture : texture.substr(sign + 1), 0);
    }
    body.Update(MakeRotationMatrix(1, angle), 0);
    // The camera frames the body standing front on, so turning shows.
    tova::chr::CharacterBody still(mLibrary, &mpPicture->Device());
    still.Init(nullptr, tova::BodyStrings::Get(*strings, 1), "", "", 0);
    still.Update(kIdentityTransform, 0);
    mpPicture->Frame(still);
    mpPicture->Draw(body);
    const platform::Image image = mpPicture->Picture();

    // The 256 x 256 picture, its background keyed, fitted into the preview.
    cGZBuffer* out = GZCreateScreenBuffer(width, height);
    if (!out) return nullptr;
    const uint32_t key = out->MakeColor(255, 0, 255);
    out->Clear(key);
    out->SetColorKey(key);
    // The top left pixel stands for the background; pixels of exactly that colour are skipped and
    // keep the key.
    const auto* corner = image.At(0, 0);
    // The square picture is scaled to the longer side and centred, so the shorter side crops it.
    // At 100 x 160, side is 160 and left is -30: x = 0 samples column 30 * 256 / 160 = 48.
    const int32_t side = std::max(width, height);
    const int32_t left = (width - side) / 2, top = (height - side) / 2;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = (x - left) * image.width / side, sy = (y - top) * image.height / side;
            if (sx < 0 || sy < 0 || sx >= image.width || sy >= image.height) continue;
            const auto* p = image.At(sx, sy);
            if (p[0] == corner[0] && p[1] == corner[1] && p[2] == corner[2]) continue;
            out->FillRect(out->MakeColor(p[0], p[1], p[2]), {x, y, x + 1, y + 1}, nullptr);
        }
    return out;
}

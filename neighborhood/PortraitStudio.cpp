/*
 * Sets up a people device, a character library and an image store apart from any lot and lends
 * them to a person table for drawing portraits. Parts owns them; the constructor hands out
 * pointers into it and the destructor takes them back, both only when the viewport was made.
 * DrawOnDemand puts this set-up off until a portrait is first asked for.
 */
#include "neighborhood/PortraitStudio.h"

#include "character/CharacterLibrary.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/PersonViewport.h"
#include "ui/graphics/ResourceImages.h"

namespace {

// The heads are drawn from each person's definition, so nobody needs to
// stand on a lot for them.
class EveryoneDrawable : public iPersonLot {
public:
    bool IsOnLot(int32_t /*guid*/) override { return true; }
};

}  // namespace

struct PortraitStudio::Parts {
    Parts(const std::string& root, tova::ObjectFolder& catalogue)
        : device(root, 800, 600), images(root + "UIGraphics/", [] { return 0; }) {
        library.LoadDataRoot(root);
        // Returning here leaves viewport null, which is what IsReady tests.
        if (!device.IsReady() || !device.Picture()) return;
        device.Serve(library);
        cPersonViewport::ViewSource view;
        view.zoom = [] { return tova::HouseViewPeople::kApartZoom; };
        view.rotation = [] { return tova::HouseViewPeople::kApartRotation; };
        view.aim = [this](int32_t zoom, int32_t rotation) { device.PlaceCameraApart(zoom, rotation); };
        viewport = std::make_unique<cPersonViewport>(
            *device.Picture(), *device.Device().GetViewport(), library,
            [&catalogue](uint32_t guid) -> StringSet* {
                tova::ObjectDefinition* definition = catalogue.FindByGUID(guid);
                return definition ? definition->GetBodyStrings() : nullptr;
            },
            std::move(view));
        // The frames and balloons the portraits are drawn into.
        images.LoadScripts();
    }

    // The viewport holds references to the library and the device's picture, so it is declared
    // after them and destroyed before them.
    tova::CharacterLibrary library;
    tova::HouseViewPeople device;
    cGZResourceImages images;
    std::unique_ptr<cPersonViewport> viewport;
    EveryoneDrawable lot;
};

PortraitStudio::PortraitStudio(const std::string& root, tova::ObjectFolder& catalogue, PersonTable& people)
    : mParts(std::make_unique<Parts>(root, catalogue)), mPeople(people) {
    if (!IsReady()) return;
    GZSetResourceImages(&mParts->images);
    mPeople.SetHeadViewport(mParts->viewport.get());
    mPeople.SetLot(&mParts->lot);
}

// This body runs before mParts is destroyed, so neither the table nor the global image pointer is
// left pointing into freed parts.
PortraitStudio::~PortraitStudio() {
    if (!IsReady()) return;
    mPeople.SetLot(nullptr);
    mPeople.SetHeadViewport(nullptr);
    GZSetResourceImages(nullptr);
}

bool PortraitStudio::IsReady() const { return mParts->viewport != nullptr; }

std::function<void(int32_t)> PortraitStudio::DrawOnDemand(std::unique_ptr<PortraitStudio>& slot, const std::string& root,
                                                          tova::ObjectFolder& catalogue, PersonTable& people) {
    // The slot, catalogue and people are held by reference and must outlive the returned function;
    // root is copied. A studio that failed stays in the slot, so set-up is not tried again.
    return [&slot, root, &catalogue, &people](int32_t person) {
        if (!slot) slot = std::make_unique<PortraitStudio>(root, catalogue, people);
        if (slot->IsReady()) people.RegeneratePortraits(person);
    };
}

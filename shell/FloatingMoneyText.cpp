/*
 * Keeps a short list of money texts and paints them over a finished lot picture. Show puts a
 * floater in the list; Draw finds each person's place on screen through Anchor, paints the text
 * there and then ages the whole list. Calls of Draw are the clock, so it should run once for each
 * frame.
 */
#include "shell/FloatingMoneyText.h"

#include <algorithm>

#include "houseview/BalloonPainter.h"
#include "houseview/HouseViewer.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "simulation/people/cXPerson.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZFont.h"
#include "ui/graphics/cIGZFontSys.h"

namespace shell {

namespace {

FloatingMoneyText* gCurrentMoneyText = nullptr;

// Pixels between the top of the head and the floater's foot when it
// appears, at the closest zoom.
constexpr int32_t kMoneyHeadroom = 20;

}  // namespace

FloatingMoneyText::FloatingMoneyText(tova::HouseViewer& viewer, tova::HouseViewPeople* people)
    : mViewer(viewer), mPeople(people) {
    // The newest instance becomes the current one. The destructor clears the pointer only if it is
    // still its own, so an older instance going away later does not unset a newer one.
    gCurrentMoneyText = this;
}

FloatingMoneyText::~FloatingMoneyText() {
    if (gCurrentMoneyText == this) gCurrentMoneyText = nullptr;
    if (mpFont != nullptr) mpFont->Release();
}

FloatingMoneyText* FloatingMoneyText::Current() { return gCurrentMoneyText; }

void FloatingMoneyText::Show(int16_t person, int32_t amount, std::string text) {
    std::erase_if(mFloaters, [person](const Floater& f) { return f.person == person; });
    Floater floater;
    floater.person = person;
    floater.amount = amount;
    floater.text = std::move(text);
    mFloaters.push_back(std::move(floater));
}

cIGZFont* FloatingMoneyText::Font() {
    // Asked for on first use and again on later frames while there is no font; once held, it is
    // kept until the destructor releases it.
    if (mpFont == nullptr)
        if (cIGZFontSys* fonts = GZGetFontSys()) mpFont = fonts->GetFont({5, 12, 0, 0});
    return mpFont;
}

bool FloatingMoneyText::Anchor(int16_t id, int32_t& x, int32_t& y) const {
    tova::ObjectModule* module = mViewer.Parts().module;
    tova::cXObject* object = module != nullptr ? module->GetObjectById(id) : nullptr;
    // A level below 1 counts as the first storey, so such a person is not hidden by the storey
    // test.
    if (object == nullptr || !object->IsPerson() || object->IsAway() ||
        std::max(object->GetLevel(), 1) > mViewer.GetLevel())
        return false;
    if (mPeople != nullptr &&
        tova::BalloonPainter::HeadOnScreen(*mPeople, static_cast<tova::cXPerson&>(*object), x, y))
        return true;
    // No body to find the head on: the top of what the person covers.
    const tova::ScreenBox& box = object->ScreenRectangle();
    if (box.right <= box.left || box.bottom <= box.top) return false;
    x = (box.left + box.right) / 2;
    y = box.top;
    return true;
}

int32_t FloatingMoneyText::Draw(cGZBuffer& picture) {
    int32_t drawn = 0;
    cIGZFont* font = Font();
    const cRZRect& view = mViewer.GetViewRect();
    const int32_t zoom = std::clamp(mViewer.GetZoom(), 1, 3);
    for (Floater& f : mFloaters) {
        f.drawn = DrawnRect{};
        int32_t x = 0, y = 0;
        if (font == nullptr || !Anchor(f.person, x, y)) continue;
        // At zoom 3 a new floater stands 20 pixels above the head, and at age 74 it stands 20 + 40
        // * 74 / 75 = 59 above. Each zoom step out halves this, so at zoom 1 the 59 becomes 14.
        // Multiplying before dividing keeps the rise gradual in whole numbers.
        const int32_t rise = (kMoneyHeadroom + kRise * f.age / kLifeFrames) >> (3 - zoom);
        const cIGZFont::Extent size = font->MeasureText(f.text.c_str(), static_cast<int32_t>(f.text.size()));
        const int32_t left = x - size.width / 2;
        const int32_t top = y - rise - size.height;
        // A dark outline under the colour keeps it readable on any floor.
        const uint32_t saved = font->GetColor();
        font->SetColor(picture.MakeColor(16, 16, 16));
        for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}})
            font->DrawText(picture, left + dx, top + dy, f.text.c_str(), static_cast<int32_t>(f.text.size()), &view,
                           -1, -1);
        font->SetColor(f.amount >= 0 ? picture.MakeColor(96, 236, 96) : picture.MakeColor(250, 84, 72));
        font->DrawText(picture, left, top, f.text.c_str(), static_cast<int32_t>(f.text.size()), &view, -1, -1);
        font->SetColor(saved);
        // Widened past the measured text to take in the outline, then cut to the view; a floater
        // wholly outside it is left with an empty rectangle and not counted.
        const DrawnRect at{std::max(left - 1, static_cast<int32_t>(view.left)), std::max(top - 1, static_cast<int32_t>(view.top)),
                           std::min(left + size.width + 2, static_cast<int32_t>(view.right)),
                           std::min(top + size.height + 2, static_cast<int32_t>(view.bottom))};
        if (at.Empty()) continue;
        f.drawn = at;
        ++drawn;
    }
    // Undrawn floaters age too, so one over a hidden person still goes after its 75th frame.
    for (Floater& f : mFloaters) ++f.age;
    std::erase_if(mFloaters, [](const Floater& f) { return f.age >= kLifeFrames; });
    return drawn;
}

}  // namespace shell

/*
 * Builds a row of three action icons and reports as text what has happened to them. Build loads
 * the pictures and parks the icons at the right edge, the first Step starts their slides and each
 * Step advances them, while State puts removals, sounds and running slides into words. The sound
 * log is installed as the shell's global sound from Build on, so the destructor has to take it out
 * again.
 */
#include "ActionIconsPage.h"

#include "shell/cActionIcon.h"
#include "shell/iShellSound.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

std::string JoinActionIconsWords(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
    return all.empty() ? "none" : all;
}

}  // namespace

ActionIconsPage::ActionIconsPage() : mpSound(std::make_unique<tova::cUISoundLog>()) {}

ActionIconsPage::~ActionIconsPage() {
    // The log is freed with the page's members right after this body, so the global pointer must
    // not keep it. The comparison leaves a sound installed by someone else in place.
    if (tova::GetShellSound() == mpSound.get()) tova::SetShellSound(nullptr);
    shell::cActionIcon::ReleaseSharedFrames();
}

bool ActionIconsPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    tova::SetShellSound(mpSound.get());
    const struct {
        int32_t pictureId;
        const char* title;
        bool cancelled;
    } entries[] = {{1210, "Eat", false}, {1211, "Sleep", false}, {1212, "Read a book", true}};
    const int32_t person = 7;
    // The index runs through mIcons and entries together, so both need the same length. If a
    // picture fails to load, the later slots stay null, hence the null checks in Step and State.
    for (size_t i = 0; i < mIcons.size(); ++i) {
        cGZBuffer* picture = nullptr;
        if (!LoadImageByResID(entries[i].pictureId, picture, 0) || picture == nullptr) {
            error = "no action picture " + std::to_string(entries[i].pictureId);
            return false;
        }
        // The callback captures this page and must not run after the page is gone; removing action
        // 2 records "7:2".
        auto* icon = new shell::cActionIcon(
            [this](int32_t personId, int32_t actionId) {
                mRemoved.push_back(std::to_string(personId) + ":" + std::to_string(actionId));
                return true;
            },
            [] { return GZGetFrameTime(); });
        const auto actionId = static_cast<int32_t>(i + 1);
        icon->SetAction(actionId, person, entries[i].cancelled, picture, entries[i].title);
        picture->Release();
        ground.AddChild(icon);
        icon->Init();
        icon->Show();
        icon->PlaceAt(context.width, 5);
        mIcons[i] = icon;
        mNamed["icon" + std::to_string(i)] = icon;
    }
    mpGround = &ground;
    return true;
}

void ActionIconsPage::Step() {
    // In from the right edge once the clock runs, the first icon first.
    if (!mbSlideStarted) {
        mbSlideStarted = true;
        // The targets are x = 5, 55 and 105, with 400, 550 and 700 as the last argument.
        for (size_t i = 0; i < mIcons.size(); ++i)
            if (mIcons[i] != nullptr)
                mIcons[i]->SlideTo(5 + static_cast<int32_t>(i) * 50, 5, 400 + static_cast<uint32_t>(i) * 150);
    }
    for (shell::cActionIcon* icon : mIcons)
        if (icon != nullptr) icon->StepSlide();
}

std::string ActionIconsPage::State(const std::string& name) const {
    if (name == "removed") return JoinActionIconsWords(mRemoved);
    if (name == "sounds") return JoinActionIconsWords(mpSound->played);
    if (name == "sliding") {
        int32_t count = 0;
        for (shell::cActionIcon* icon : mIcons) count += icon != nullptr && icon->IsSliding() ? 1 : 0;
        return std::to_string(count);
    }
    return "";
}

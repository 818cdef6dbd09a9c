// The live-mode picker's view of the game: the pointer and the left button
// of the game's window, the simulator's switch that ends a frame when a
// message waits, the queued-interaction mark over the lot view and the
// game's broadcast.
#pragma once

#include <cstdint>
#include <functional>

#include "world/tools/PickerWindows.h"

namespace shell {

class cTovaPickerHost : public tova::iPickerHost {
public:
    struct Hooks {
        // The view marks the queued action (by its serial) at a screen point.
        std::function<void(uint32_t serial, int32_t x, int32_t y)> queued;
        std::function<bool()> mainViewVisible;
        std::function<void(int32_t command, intptr_t argument)> broadcast;
    };

    explicit cTovaPickerHost(Hooks hooks) : mHooks(std::move(hooks)) {}

    void QueueInteraction(uint32_t serial, int32_t personIndex, int32_t x, int32_t y) override;
    // A thought balloon of the crossed-out exclamation over the person, of
    // the higher priority, so that what it says or thinks meanwhile does not
    // hide it.
    void RefuseInteraction(tova::cXObject& actor) override;
    // Ticks the refusal's balloon shows.
    static constexpr int32_t kRefusalTicks = 90;
    bool GetMouseScreen(int32_t& x, int32_t& y) const override;
    bool GetMouseRoot(int32_t& x, int32_t& y) const override;
    bool GetMouseClient(int32_t& x, int32_t& y) const override;
    void MoveMouseBy(int32_t dx, int32_t dy) override;
    bool LeftButtonDown() const override;
    bool MainViewVisible() const override;
    bool GetMessageBreak() const override { return mbMessageBreak; }
    void SetMessageBreak(bool on) override { mbMessageBreak = on; }
    void Broadcast(int32_t command, intptr_t argument) override;

private:
    Hooks mHooks;
    bool mbMessageBreak = false;
};

}  // namespace shell

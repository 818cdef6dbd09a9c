/*
 * Answers broadcast commands by number. One switch picks the case, which may mark the lot changed
 * in the shared flags, post change bits to the control-panel state, call the host, or do several
 * of these. The state may be null, so each case guards its use or goes through the helper, which
 * checks. A known id returns true even when loading or start-up made it do nothing; false means
 * only that the id is unknown.
 */
#include "shell/cAppCommands.h"

#include "shell/CPState.h"
#include "simulation/cSimulator.h"

namespace shell {

namespace {

// The bits are set first so that the refresh already runs with them.
void AppCommandFlagsRefresh(CPState* state, uint32_t bits) {
    if (state == nullptr) return;
    state->SetChangeFlags(bits);
    state->Refresh();
}

}  // namespace

bool DoAppCommand(int32_t id, intptr_t argument, AppCommandFlags& flags, CPState* state, iAppCommandHost& host) {
    const auto object = static_cast<int32_t>(argument);
    switch (id) {
        case 135:
            // The menu and the tool get the object's id before the host is told to forget it; the
            // forgetting happens even without a state.
            if (state != nullptr && host.IsMenuObject(object)) state->ShowObjectMenu(object);
            if (state != nullptr && state->GetToolObject() != nullptr) host.TellToolObject(object);
            host.ForgetObject(object);
            return true;
        case 136:
        case 226:
            // Id 136 passes true for `removed`, 226 false. The cursor question is asked only when
            // the object is no marker.
            if (!flags.startingUp && !host.IsPeoplesMarker(object, id == 136) && !host.IsToolCursor(object, id == 136))
                flags.unsavedChanges = true;
            return true;
        case 145:
            if (state != nullptr && state->GetMode() == CPState::kBuild) state->SetChangeFlags(0x100);
            return true;
        case 218:
            if (flags.lotLoading || flags.startingUp) return true;
            flags.unsavedChanges = true;
            AppCommandFlagsRefresh(state, 0x4000);
            return true;
        case 219:
            if (host.SimulatorGlobal(5) == 0) host.HourChanged();
            if (!flags.lotLoading && host.LotIsLivedIn()) flags.unsavedChanges = true;
            AppCommandFlagsRefresh(state, 0x2000);
            return true;
        case 220:
            if (!flags.lotLoading && host.LotIsLivedIn()) flags.unsavedChanges = true;
            return true;
        case 224:
            host.RefreshPortraits();
            return true;
        case 228:
            // The panels follow the new selection; the lot itself is unchanged.
            if (flags.lotLoading) return true;
            AppCommandFlagsRefresh(state, 0x8);
            return true;
        case 232:
            // Raises all 32 bits without a refresh of its own.
            if (state != nullptr) state->SetChangeFlags(0xFFFFFFFFu);
            return true;
        case 238:
            if (flags.lotLoading) return true;
            flags.unsavedChanges = true;
            if (state != nullptr) state->SetChangeFlags(0x4);
            return true;
        case 246:
            if (state != nullptr) state->SetChangeFlags(0x80000);
            host.ShowTutorialIcon();
            host.HidePopupWindow();
            if (host.SimulatorGlobal(26) != 0) host.FlashOptionsPanel();
            return true;
        case 250:
            host.LeaveLot();
            return true;
        case 263:
            host.ShowTutorialIcon();
            return true;
        case 264:
            if (!flags.quitting) AppCommandFlagsRefresh(state, 0x1000000);
            return true;
        case 265:
            host.SetFastForward(argument != 0);
            return true;
        case 268: {
            const int32_t speed = tova::cSimulator::SpeedForPeriod(42);
            // An unchanged speed skips the refresh too.
            if (speed != host.SimulatorSpeed()) {
                host.SetSimulatorSpeed(speed);
                AppCommandFlagsRefresh(state, 0x40);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace shell

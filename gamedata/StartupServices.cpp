/*
 * Supplies the defaults that need more than an empty body. Sound calls are forwarded to one
 * process-wide start-up object, which must be installed with SetSoundStartup before a player can
 * be made here; clock calls go to the platform layer.
 */
#include "gamedata/StartupServices.h"

#include <atomic>

#include "gamedata/GlobalContext.h"
#include "gamedata/NeighborhoodCatalogServices.h"
#include "gamedata/iSoundStartup.h"
#include "platform/Clock.h"

namespace tova {

std::unique_ptr<NeighborhoodServices> StartupServices::MakeNeighborhoodServices(ObjectFolder& catalogue) {
  return std::make_unique<NeighborhoodCatalogServices>(catalogue);
}

namespace {
// Not owned: replacing the pointer deletes nothing. The atomic covers the pointer alone, not the
// object behind it.
std::atomic<iSoundStartup*> gSoundStartup{nullptr};
}

iSoundStartup* GetSoundStartup() { return gSoundStartup.load(); }
void SetSoundStartup(iSoundStartup* startup) { gSoundStartup.store(startup); }

cSoundPlayer* StartupServices::CreateSoundPlayer(intptr_t window, const std::string& soundA,
                                                 const std::string& soundB) {
  // Loaded once into a local, so the null test and the call use the same pointer.
  iSoundStartup* sound = GetSoundStartup();
  return sound != nullptr ? sound->CreateSoundPlayer(window, soundA, soundB) : nullptr;
}

void StartupServices::AddSoundFolder(cSoundPlayer* player, const std::string& folder) {
  if (iSoundStartup* sound = GetSoundStartup(); sound != nullptr && player != nullptr)
    sound->AddSoundFolder(player, folder);
}

void StartupServices::Release(ContextPart part, GlobalContext& context) {
  // Handles the sound player alone; an override that makes other parts has to free them itself.
  if (part != ContextPart::kSoundPlayer || context.soundPlayer == nullptr) return;
  if (iSoundStartup* sound = GetSoundStartup()) sound->ReleaseSoundPlayer(context.soundPlayer);
}

uint64_t StartupServices::MillisecondsSinceStart() { return platform::TickCount(); }

int64_t StartupServices::PerfCounter() { return platform::PerfCounter(); }

int64_t StartupServices::PerfFrequency() { return platform::PerfFrequency(); }

}  // namespace tova

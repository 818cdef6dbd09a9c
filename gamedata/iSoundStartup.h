#pragma once
// What makes the game's sound player at start-up: the sound layer installs
// one, and every StartupServices forwards its sound step to it. Without one
// the game starts silent.

#include <cstdint>
#include <string>

namespace tova {

class cSoundPlayer;

class iSoundStartup {
 public:
  virtual ~iSoundStartup() = default;
  virtual cSoundPlayer* CreateSoundPlayer(intptr_t window, const std::string& soundRoot,
                                          const std::string& musicRoot) = 0;
  virtual void AddSoundFolder(cSoundPlayer* player, const std::string& folder) = 0;
  virtual void ReleaseSoundPlayer(cSoundPlayer* player) = 0;
};

iSoundStartup* GetSoundStartup();
void SetSoundStartup(iSoundStartup* startup);

}  // namespace tova

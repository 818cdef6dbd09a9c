// The damaged sound files the player is told of: each file once a run,
// with what is wrong with it, taken by the game when it can show a box.
#pragma once

#include <string>

namespace tova {

// `what` says what is wrong with the file.
void ReportDamagedSoundFile(const std::string& path, const std::string& what);
// The report so far, one sentence a file; taking it empties it.
std::string TakeSoundReport();

}  // namespace tova

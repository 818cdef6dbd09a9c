/*
 * Sends debug text to standard error and hooks that one writer into the game services' debug
 * output and log; empty text writes nothing.
 */
#include "shell/DebugChannel.h"

#include <iostream>

#include "simulation/GameServices.h"

namespace shell {

void WriteDebugOutput(const std::string& text) {
    if (text.empty()) return;
    std::cerr << text;
    if (text.back() != '\n') std::cerr << '\n';
    std::cerr.flush();
}

void InstallDebugChannel() {
    tova::GameServices& services = tova::GameServices::Get();
    services.debugOutput = WriteDebugOutput;
    services.debugLog = WriteDebugOutput;
}

}  // namespace shell

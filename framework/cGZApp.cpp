/*
 * Supplies the default ways to quit: both ask the framework to quit with code 0, and without a
 * framework a quit request answers false.
 */
#include "framework/cGZApp.h"

#include "framework/cGZFrameWork.h"

cIGZFrameWork* cIGZApp::GetFramework() { return RZGetFramework(); }

cGZApp::cGZApp(const char* name) : cGZSystemService(kGZAppServiceID), mName(name ? name : "") {}

bool cIGZApp::OnQuitRequest() {
    cIGZFrameWork* framework = GetFramework();
    if (!framework) return false;
    framework->Quit(0);
    return true;
}

void cIGZApp::ForceQuit() {
    if (cIGZFrameWork* framework = GetFramework()) framework->Quit(0);
}

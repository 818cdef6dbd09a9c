// Objects' questions in the game: each request becomes an object dialog
// (a picture dialog) that the application shows, modally when the object
// waits for the answer. A headless run can hear of each dialog as it opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/ObjectDialog.h"

class cTovaApp;

class cTovaDialogShell : public tova::iDialogShell {
public:
    // Told the title and the answer ids of each dialog as it opens.
    using Announcer = std::function<void(const std::string& title, const std::vector<int32_t>& ids)>;
    static void SetAnnouncer(Announcer announcer);

    explicit cTovaDialogShell(cTovaApp& app) : mApp(app) {}

    std::unique_ptr<tova::iObjectDialogWindow> CreateObjectDialog(tova::ObjectDialog& record) override;
    void RunDialog(tova::iObjectDialogWindow& window, bool modal) override;

private:
    cTovaApp& mApp;
};

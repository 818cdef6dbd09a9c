// Objects' questions in the game: each request becomes an object dialog
// (a picture dialog) that the application shows, modally when the object
// waits for the answer. A headless run can hear of each dialog as it opens.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "simulation/ObjectDialog.h"

class cTovaApp;

namespace windows {
class cTutorialIcon;
}

namespace shell {
class CatalogDialogPictures;
}
using shell::CatalogDialogPictures;

class cTovaDialogShell : public tova::iDialogShell {
public:
    // Told the title, the answer ids and the message of each dialog as it
    // opens.
    using Announcer =
        std::function<void(const std::string& title, const std::vector<int32_t>& ids, const std::string& message)>;
    static void SetAnnouncer(Announcer announcer);
    // Says a dialog of the game's own as the objects' dialogs are said.
    static void Announce(const std::string& title, const std::vector<int32_t>& ids, const std::string& message);
    // Presses the answer's button on the newest dialog up beside the game
    // that has one; false when none has.
    static bool AnswerOpenDialog(int32_t id);

    explicit cTovaDialogShell(cTovaApp& app);
    ~cTovaDialogShell() override;

    std::unique_ptr<tova::iObjectDialogWindow> CreateObjectDialog(tova::ObjectDialog& record) override;
    // Tutorial pages go to the tutorial icon while it is up: the page shows
    // in its view, modeless, once the icon has flown onto it.
    std::optional<tova::DialogRect> TutorialWindowRect() override;
    void AttachToTutorialWindow(tova::iObjectDialogWindow& window) override;
    void RunDialog(tova::iObjectDialogWindow& window, bool modal) override;
    // A definition's picture is its first catalogue picture.
    tova::iDialogPictures* Pictures() override;

private:
    windows::cTutorialIcon* ShownTutorialIcon() const;
    void RunTutorialPage(tova::iObjectDialogWindow& window, windows::cTutorialIcon& icon);

    cTovaApp& mApp;
    bool mbQuitting = false;
    std::unique_ptr<CatalogDialogPictures> mpPictures;
};

// The console commands' host in the game: boxes through the application,
// lots and family files, the simulator's clock, funds and switches, the
// selected person, and the control-panel state's rotation, speed, mode and
// tools.
#pragma once

#include <memory>
#include <string>

#include "shell/iConsoleHost.h"

class cGZCheatCodeManager;
class cGZCheatHelpDlg;
class cTovaApp;
class cTovaPopupMenuHost;
namespace tova {
class ObjectModule;
class cSimulator;
class cXObject;
}  // namespace tova

class cTovaConsoleHost : public iConsoleHost {
public:
    explicit cTovaConsoleHost(cTovaApp& app);
    // The commands stop reaching the game once it goes.
    ~cTovaConsoleHost() override;
    cTovaConsoleHost(const cTovaConsoleHost&) = delete;
    cTovaConsoleHost& operator=(const cTovaConsoleHost&) = delete;

    // The manager's boxes go through the application's boxes, and "help"
    // opens the help window over the game; Detach undoes both while the
    // window manager still lives.
    void Attach(cGZCheatCodeManager& manager);
    void Detach();

    int32_t ShowMessageBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void SetSwitch(int32_t id, bool on) override;
    void SetNumber(int32_t id, int32_t value) override;
    std::string RefuseNumber(int32_t id, int32_t value) override;
    bool Run(int32_t id, const std::vector<std::string>& words) override;
    bool SelectedPersonInterests(int32_t (&values)[10]) override;
    bool HasSelectedPerson() override;
    bool LoadLot(int32_t lot) override;
    bool IsActivityLogRunning() override;
    void PlaySoundEvent(const std::string& name, int32_t argument) override;

    // What a command did, read back from where it acts, for the script's
    // `print cheat WORD` ("" for a word that changes nothing kept).
    std::string Describe(const std::string& word) const;

private:
    class HelpView;
    tova::cSimulator* Simulator() const;
    tova::ObjectModule* Module() const;
    tova::cXObject* SelectedPerson() const;
    bool ImportFamily(const std::string& path);
    // Free and wordless commands, in cTovaConsoleHostRun.cpp.
    bool RunLotCommand(int32_t id, const std::vector<std::string>& words);
    bool RunDataCommand(int32_t id, const std::vector<std::string>& words);
    void PrepareLot();
    // reload_people and edit_char, in cTovaConsoleHostPeople.cpp.
    bool ReloadPeople();
    void EditSelectedPerson();
    // lot_border: the four sides' widths in tiles marked where nothing is placed.
    bool MarkLotBorder(int32_t topLeft, int32_t topRight, int32_t bottomLeft, int32_t bottomRight);
    // map_edit and edit_grass: tool 8 as the override tool with an argument.
    void SetOverrideTool(int32_t id, bool on, int16_t argument);

    cTovaApp& mApp;
    cGZCheatCodeManager* mpManager = nullptr;
    cGZCheatHelpDlg* mpHelpDialog = nullptr;
    std::unique_ptr<HelpView> mpHelpView;
    std::unique_ptr<cTovaPopupMenuHost> mpMenuHost;
    // refresh_faces: how many people's portraits the last one drew again.
    int32_t mnFacesRefreshed = 0;
    // refresh_textures: how many people it dressed again.
    int32_t mnTexturesRefreshed = 0;
    // reload_people: how many people the last one gave their bodies again.
    int32_t mnPeopleReloaded = 0;
    // shrink_text: how many pictures the last one wrote (-1 none).
    int32_t mnShrunkWritten = 0;
};

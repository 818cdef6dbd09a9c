// A world for the family screens: the headless window world, the interface
// texts compiled from the starter sources, a neighbourhood whose new
// characters are real resource files, its person table and family
// operations, a designer that records the looks, and a host whose boxes
// answer from a queue and whose modal runs hand the dialog to the test.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../gamedata/NeighborhoodFakes.h"
#include "../ui/WinTestHarness.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/NeighborhoodConstants.h"
#include "gamedata/UIStrings.h"
#include "gamedata/ZodiacSigns.h"
#include "neighborhood/DesignRun.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinPickFamily.h"
#include "resfile/IFFResFile2.h"
#include "support/CompileContent.h"
#include "support/ScratchDir.h"
#include "ui/controls/cIGZWinCtrlMgr.h"

namespace family_test {

// New characters get a real file holding their catalogue strings.
class CharacterFileServices : public tova_test::FakeNeighborhoodServices {
public:
    int CopyCharacterFile(int32_t, const std::string& path) override {
        if (std::filesystem::exists(path)) return -43;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        IFFResFile2 file;
        if (file.OpenWithFlags(path, iResFile::kOpenCreateMissing) != 0) return -1;
        tova::CatalogStrings strings{"Template", ""};
        strings.Write(file, 0x80);
        return file.Close();
    }
};

// Looks by sex: two sexes offer different counts, as real suits do.
class RecordingDesigner : public iPersonDesigner {
public:
    bool attached = false;
    int saves = 0, restores = 0, refreshes = 0;
    bool child = false, female = false;
    std::string skin = "lgt";
    int32_t body = 0, head = 0;
    int32_t bodies = 3, heads = 4;
    bool Attach(uint32_t) override { return attached = true; }
    void Detach(bool save) override {
        attached = false;
        ++(save ? saves : restores);
    }
    void SetChild(bool c) override { child = c; }
    bool IsFemale() const override { return female; }
    void SetFemale(bool f) override { female = f; }
    std::string SkinTone() const override { return skin; }
    void SetSkinTone(const std::string& key) override { skin = key; }
    int32_t BodyCount() const override { return bodies; }
    int32_t BodyIndex() const override { return body; }
    void SetBody(int32_t n) override { body = n; }
    int32_t HeadCount() const override { return heads; }
    int32_t HeadIndex() const override { return head; }
    void SetHead(int32_t n) override { head = n; }
    void Refresh() override { ++refreshes; }
};

// A window that keeps the commands it is given.
class CommandLog : public cGZWin {
public:
    std::vector<std::pair<intptr_t, intptr_t>> commands;
    bool OnCommand(intptr_t code, intptr_t source) override {
        commands.emplace_back(code, source);
        return true;
    }
};

struct ShownBox {
    std::string text, caption;
    int kind;
};

class FamilyScreens : public tova_test::WinTest {
protected:
    void SetUp() override {
        tova_test::WinTest::SetUp();
        const auto built = tova_test::CompileContentShared(
            (texts / "root").string(), {std::string(TOVA_SOURCE_DIR) + "/content/GameData/UIText.res"});
        ASSERT_EQ(built.code, 0) << built.err;
        previousUi = tova::GetUIDirectory();
        tova::SetUIDirectory((texts / "root" / "GameData").string());
        family_screens::ForgetTexts();
        // Sign names cached by an earlier test without these texts.
        tova::ResetZodiacNames();
        cWinPickFamily::ResetRunState();
        GetWinCtrlMgr()->SetFont(cIGZWinCtrlMgr::kFontLabel, &font);
        GetWinCtrlMgr()->SetFont(cIGZWinCtrlMgr::kFontDialog, &font);

        tova::NeighborhoodConstants::Instance().Reset();
        services.AddPerson(tova::Neighborhood::kTemplateCharacterGuid, "Template");
        std::filesystem::create_directories(dir.Path() / "Export");
        std::filesystem::create_directories(dir.Path() / "Houses");
        hood.SetPath((dir.Path() / "Neighborhood.iff").string().c_str());
        ASSERT_EQ(hood.Init(), 0);
        people.Build(hood, &services);
        context.neighborhood = &hood;
        context.people = &people;
        SetFamilyContext(&context);
        SetPersonDesigner(&designer);

        host.box = [this](const std::string& text, const std::string& caption, int kind) {
            boxes.push_back({text, caption, kind});
            if (answers.empty()) return kind == family_screens::kBoxYesNo ? family_screens::kYes : family_screens::kConfirm;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        host.runModal = [this](cGZWin* dialog) {
            ++modalRuns;
            if (!onModal.empty()) {
                auto step = onModal.front();
                onModal.pop_front();
                step(dialog);
            }
            return 0;
        };
        host.runCount = [this] { return runCount; };
        family_screens::SetHost(&host);
    }

    void TearDown() override {
        // Dialogs left open end their design runs while the family context
        // and the designer are still there, so no run outlives its test.
        tova_test::WinTest::TearDown();
        family_screens::SetHost(nullptr);
        SetPersonDesigner(nullptr);
        SetFamilyContext(nullptr);
        tova::SetUIDirectory(previousUi);
        GetWinCtrlMgr()->SetFont(cIGZWinCtrlMgr::kFontLabel, nullptr);
        GetWinCtrlMgr()->SetFont(cIGZWinCtrlMgr::kFontDialog, nullptr);
    }

    // A family of `members` new characters without a lot.
    int32_t MakeUnhousedFamily(const std::string& name, int32_t members) {
        tova::Family* family = hood.NewFamily();
        if (!family) return -1;
        family->SetName(name.c_str());
        for (int32_t i = 0; i < members; ++i) {
            tova::Neighbor* made = nullptr;
            if (hood.CreateUserCharacter(&made) != 0 || !made) return -1;
            hood.AddToFamily(*made, *family);
        }
        people.RefreshPersonTable();
        return family->number;
    }

    tova_test::ScratchDir texts;
    tova_test::ScratchDir dir;
    std::string previousUi;
    tova_test::FakeFont font;
    CharacterFileServices services;
    tova::Neighborhood hood{services};
    PersonTable people;
    FamilyContext context;
    RecordingDesigner designer;
    FamilyScreenHost host;
    std::vector<ShownBox> boxes;
    std::deque<int> answers;
    std::deque<std::function<void(cGZWin*)>> onModal;
    int modalRuns = 0;
    int32_t runCount = 5;
};

}  // namespace family_test

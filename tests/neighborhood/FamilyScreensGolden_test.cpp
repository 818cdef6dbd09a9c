// The three family dialogs as the player sees them, drawn from the starter
// pictures and texts, against golden pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FamilyScreensFixture.h"
#include "PeopleViewportFixture.h"
#include "neighborhood/cWinVitaBtn.h"
#include "resfile/StringSet.h"
#include "neighborhood/cPickFamilyItem.h"
#include "neighborhood/cPickFamilyList.h"
#include "neighborhood/cWinDesignCharacter.h"
#include "neighborhood/cWinDesignFamily.h"
#include "neighborhood/cWinPickFamily.h"
#include "support/GoldenImage.h"
#include "tools/artgen/FamilyPictures.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/graphics/ResourceImages.h"

namespace {

namespace fs = std::filesystem;
using family_test::FamilyScreens;

// Adds the dialog pictures to the family screens world. Each test draws and compiles them anew
// into its own folder, so the goldens follow the picture generator and the screen script in the
// source tree. A change to either can alter the golden images.
class FamilyPictures : public FamilyScreens {
protected:
    void SetUp() override {
        FamilyScreens::SetUp();
        const fs::path content = fs::path(TOVA_SOURCE_DIR) / "content";
        // The pictures as the content build draws them, named relative to
        // the folder they lie in (as the content folder's are).
        const fs::path art = pictures / "art";
        std::string error;
        ASSERT_TRUE(artgen::WriteFamilyPictures((art / "UIGraphics" / "Family").string(), error)) << error;
        std::vector<std::string> sources;
        for (const auto& entry : fs::directory_iterator(art / "UIGraphics" / "Family"))
            sources.push_back(fs::relative(entry.path(), art).string());
        // A directory iterator gives its entries in no fixed order; sorting keeps the compiler's
        // input the same from run to run.
        std::sort(sources.begin(), sources.end());
        const fs::path previous = fs::current_path();
        // The source names are relative to the art folder, so the compiler has to run from there.
        // The old folder is restored before the result is asserted, because a failing ASSERT
        // returns at once and would leave later tests in the wrong place.
        fs::current_path(art);
        const auto built = tova_test::CompileContentShared((pictures / "root").string(), sources);
        fs::current_path(previous);
        ASSERT_EQ(built.code, 0) << built.err;
        const fs::path ui = pictures / "root" / "UIGraphics";
        // The script and its ids go beside the compiled pictures, since the images are loaded from
        // that one folder. The single script copied here is the 1 that LoadScripts must report.
        for (const char* file : {"FamilyScreens.RT", "FamilyScreenIds.h"})
            fs::copy_file(content / "UIGraphics" / file, ui / file, fs::copy_options::overwrite_existing);
        images = std::make_unique<cGZResourceImages>(ui.string() + "/", [] { return 1; });
        ASSERT_EQ(images->LoadScripts(), 1u);
        // Hands out a plain pointer while the fixture keeps ownership, so TearDown has to take it
        // back before the images are destroyed.
        GZSetResourceImages(images.get());
        root->SetArea(0, 0, 800, 600);
        root->SetOwnBuffer(true);
    }
    void TearDown() override {
        GZSetResourceImages(nullptr);
        FamilyScreens::TearDown();
    }
    // Sizes the dialog to fill the root, then runs three frames so that it is laid out and drawn
    // before the test touches it. The caller gets the same pointer back.
    template <class Dialog>
    Dialog* Show(Dialog* dialog) {
        dialog->SetArea(0, 0, 800, 600);
        EXPECT_TRUE(root->AddChild(dialog));
        dialog->Show();
        for (int i = 0; i < 3; ++i) Frame();
        return dialog;
    }

    // Declared before the images, so the folder is removed after they are gone.
    tova_test::ScratchDir pictures;
    std::unique_ptr<cGZResourceImages> images;
};

TEST_F(FamilyPictures, CreateACharacter) {
    // The person drawn through the house view's people device.
    family_test::PeopleViewport people([](uint32_t) { return &family_test::TemplateLooks(); });
    ASSERT_NE(people.viewport, nullptr);
    // The renderer belongs to the local people object. The dialog is therefore destroyed and this
    // pointer reset at the end of the test, before people goes out of scope; leaving the dialog to
    // TearDown would be too late.
    SetPersonPreviewRenderer(people.viewport.get());
    auto* dialog = new cWinDesignCharacter();
    dialog->SetFamilyName("Baker");
    Show(dialog);
    dialog->GetNameField()->SetText("Ann", false, true);
    dialog->CycleZodiac();
    dialog->Refresh();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(tova_test::MatchesGolden(Screen(), "neighborhood/golden/create_a_character.png"));
    mgr->DestroyWin(dialog);
    SetPersonPreviewRenderer(nullptr);
}

TEST_F(FamilyPictures, CreateAFamily) {
    auto* dialog = new cWinDesignFamily();
    Show(dialog);
    dialog->GetNameField()->SetText("Baker", false, true);
    for (const char* first : {"Ann", "Bob"}) {
        // Press(kAdd) runs the character dialog through the host, which calls the oldest queued
        // step. The step and the answer must therefore be queued before the press. Each round
        // types a name, refreshes the dialog and finishes it, so the family gains Ann and then
        // Bob.
        onModal.push_back([first](cGZWin* window) {
            auto* character = dynamic_cast<cWinDesignCharacter*>(window);
            ASSERT_NE(character, nullptr);
            character->GetNameField()->SetText(first, false, true);
            character->Refresh();
            character->Press(cWinDesignCharacter::kDone);
        });
        answers.push_back(family_screens::kYes);
        dialog->Press(cWinDesignFamily::kAdd);
    }
    dialog->SelectSlot(1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(tova_test::MatchesGolden(Screen(), "neighborhood/golden/create_a_family.png"));
}

TEST_F(FamilyPictures, FamilyBin) {
    for (const char* name : {"Baker", "Cole", "Dale"}) MakeUnhousedFamily(name, 2);
    auto* bin = new cWinPickFamily();
    Show(bin);
    bin->GetList()->SelectRow(1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(tova_test::MatchesGolden(Screen(), "neighborhood/golden/family_bin.png"));
}

TEST_F(FamilyPictures, AFamilyJustMadeTopsTheBinSelected) {
    MakeUnhousedFamily("Newbie", 1);
    auto* bin = new cWinPickFamily();
    Show(bin);
    // What the create-a-family dialog tells the bin when its family is made.
    const int32_t made = MakeUnhousedFamily("Baker", 2);
    ASSERT_GE(made, 0);
    bin->OnCommand(cWinDesignFamily::kCodeFamilyMade, made);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(bin->GetList()->GetCount(), 2);
    EXPECT_EQ(bin->GetList()->GetItem(0)->GetFamily(), made);
    EXPECT_TRUE(bin->GetList()->GetItem(0)->IsVisibleUpward());
    EXPECT_TRUE(tova_test::MatchesGolden(Screen(), "neighborhood/golden/family_bin_new_family.png"));
}

}  // namespace

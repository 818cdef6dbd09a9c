// The house view's people device over the starter character set, light
// sets and textures, with the family screens' people viewport on it: what
// the game draws the preview, the portraits' heads and the web bodies with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterLibrary.h"
#include "houseview/AnimDeviceSub.h"
#include "houseview/HouseViewPeople.h"
#include "neighborhood/PersonViewport.h"
#include "platform/PngFile.h"
#include "resfile/StringSet.h"
#include "support/CompileContent.h"
#include "support/PeopleTextures.h"
#include "support/RunProgram.h"
#include "ui/graphics/cGZBuffer.h"

namespace family_test {

// The character set, both light sets and the textures, compiled once.
inline const std::string& PeopleRoot() {
    static tova_test::ScratchDir folder;
    static const std::string root = [] {
        namespace fs = std::filesystem;
        const std::string data = (folder / "data").string() + "/";
        const std::string content = std::string(TOVA_SOURCE_DIR) + "/content/";
        const auto run = tova_test::CompileContent({"--out", data, content + "Skins/adult.chr",
                                                    content + "Lights/stdlight.light", content + "Lights/Lights.light"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> textures = {"--out", data + "Textures"};
        for (const auto& entry : fs::directory_iterator(content + "Textures"))
            if (entry.path().extension() == ".tex") textures.push_back(entry.path().string());
        const auto made = tova_test::RunProgram("texmake", textures);
        EXPECT_EQ(made.code, 0) << made.err;
        tova_test::CopyPeopleTextures(data);
        return data;
    }();
    return root;
}

// The template person's looks: skeleton, body, head and hands.
inline StringSet& TemplateLooks() {
    static StringSet looks = [] {
        StringSet s;
        const char* entries[] = {"adult", "b001fa_fit,BODY=b001fa_lgt", "c001fa_round,HEAD-HEAD=c001fa_lgt", "HEAD", "",
                                 "R_HAND", "", "", "", "", "", "", "female", "30", "lgt", "", "",
                                 "h_l,HAND=hu_lgt", "h_r,HAND=hu_lgt"};
        int n = 1;
        for (const char* e : entries) s.SetString(n++, e);
        return s;
    }();
    return looks;
}

inline platform::Image BufferImage(cGZBuffer& b) { return platform::ImageFromSurface(*b.GetSurface()->Surface()); }

// The people device of an 800 x 600 view with no view attached, the
// viewport aiming its camera at the zoom and turn set here.
struct PeopleViewport {
    explicit PeopleViewport(cPersonViewport::BodyStringsOf bodyStrings, const std::string& root = PeopleRoot()) {
        library.LoadDataRoot(root);
        people = std::make_unique<tova::HouseViewPeople>(root, 800, 600);
        if (!people->IsReady() || !people->Picture()) return;
        cPersonViewport::ViewSource view;
        view.zoom = [this] { return zoom; };
        view.rotation = [this] { return rotation; };
        view.aim = [this](int32_t z, int32_t r) { people->Device().PlaceCamera(z, 0, 0, r); };
        viewport = std::make_unique<cPersonViewport>(*people->Picture(), *people->Device().GetViewport(), library,
                                                     std::move(bodyStrings), view);
    }
    int32_t zoom = 2, rotation = 0;
    tova::CharacterLibrary library;
    std::unique_ptr<tova::HouseViewPeople> people;
    std::unique_ptr<cPersonViewport> viewport;
};

}  // namespace family_test

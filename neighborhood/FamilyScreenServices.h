// What the game gives the family screens: the appearance editor on the
// object catalogue's person definitions (suits from the character library,
// textures from the data root), installed as the design run's designer;
// the house view's people viewport, through which the preview, the
// portraits' heads and the web pages' bodies are drawn; the lines a script
// prints of the families and people, and the named windows of the family
// dialog on top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "neighborhood/PersonViewport.h"

class cGZWin;
class cPersonDesigner;

namespace tova {
class ObjectFolder;
class iAppearanceHost;
}  // namespace tova

class cFamilyScreenServices {
public:
    // Installs the designer; the destructor uninstalls what was installed.
    cFamilyScreenServices(tova::ObjectFolder& catalogue, const std::string& dataRoot);
    // With the loaded character library: people are drawn through the
    // viewport into its work buffer (its render target with depths) as the
    // create-a-character preview, the person table's heads and bodies.
    void UsePeopleViewport(cGZBuffer& work, Viewport3D& viewport, cPersonViewport::ViewSource view);
    cPersonViewport* PeopleViewport() const { return mpViewport.get(); }
    ~cFamilyScreenServices();
    cFamilyScreenServices(const cFamilyScreenServices&) = delete;
    cFamilyScreenServices& operator=(const cFamilyScreenServices&) = delete;

private:
    std::unique_ptr<tova::iAppearanceHost> mpHost;
    std::unique_ptr<cPersonDesigner> mpDesigner;
    tova::ObjectFolder& mCatalogue;
    std::unique_ptr<cPersonViewport> mpViewport;
};

namespace family_screens {

// `family <n> "<name>" lot <l> members <m>` per family.
std::vector<std::string> DescribeFamilies();
// `person <index> "<name>" family <n>` per person-table entry.
std::vector<std::string> DescribePersons();
// The family of a lot in the form of DescribeFamilies; none without one.
std::vector<std::string> DescribeLotFamily(int32_t lot);

// The windows a script may name in the family dialog on top: "new-family",
// "move-in", "cancel" and "bin<N>" (rows from 1) in the bin; "new-member",
// "done" and "cancel" in create-a-family; "done", "cancel", "sex<0|1>" and
// "age<0|1>" (0 grown-up) in create-a-character.
std::vector<std::pair<std::string, cGZWin*>> NamedWindows();

// The family dialogs open now, oldest first (each dialog adds itself).
void AddOpenDialog(cGZWin* dialog);
void RemoveOpenDialog(cGZWin* dialog);

}  // namespace family_screens

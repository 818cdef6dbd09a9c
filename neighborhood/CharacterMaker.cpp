/*
 * A new user character is made by the neighbourhood and handed out as an object through which its
 * looks, name and number are set, or the whole character deleted. Looks go through the appearance
 * editor, which has to be attached before it offers any heads or bodies. The name goes to the
 * character's own file, its definition and its neighbour record. The definition is found again by
 * GUID on each use, so these steps are skipped when the catalogue does not have it.
 */
#include "neighborhood/CharacterMaker.h"

#include "gamedata/AppearanceEditor.h"
#include "gamedata/CatalogStrings.h"
#include "gamedata/Neighbor.h"
#include "gamedata/Neighborhood.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "resfile/iResFile.h"

namespace {

class MadeCharacter : public tova::iNewCharacter {
public:
    MadeCharacter(tova::Neighborhood& hood, tova::ObjectFolder& catalogue, tova::Neighbor& neighbour,
                  tova::iAppearanceHost& host, const std::vector<std::string>& textures)
        : mHood(hood), mCatalogue(catalogue), mNeighbour(&neighbour), mGuid(neighbour.guid), mEditor(host, textures) {}
    // Looks that were not saved by an earlier DetachEditor(true) are given up here.
    ~MadeCharacter() override { DetachEditor(false); }

    std::optional<std::string> DefinitionString(int16_t list, int32_t n) const override {
        tova::ObjectDefinition* d = Definition();
        iResFile* file = d ? d->GetOwnFile() : nullptr;
        if (!file) return std::nullopt;
        std::string text;
        file->GetString(list, n, text);
        return text;
    }
    void AttachEditor() override {
        // A second call while attached does nothing, so choices already made in the editor are
        // kept.
        if (tova::ObjectDefinition* d = Definition(); d && !mEditor.IsAttached()) mEditor.Attach(*d);
    }
    void SetAgeClass(bool child) override { mEditor.SetAge(child); }
    void SetSkinTone(const std::string& tone) override { mEditor.SetSkinTone(tone); }
    void SetSex(bool female) override { mEditor.SetSex(female); }
    int32_t BodyChoices() const override { return mEditor.IsAttached() ? mEditor.GetBodyCount() : 0; }
    int32_t HeadChoices() const override { return mEditor.IsAttached() ? mEditor.GetHeadCount() : 0; }
    void ChooseHead(int32_t n) override { mEditor.SetHead(n); }
    void ChooseBody(int32_t n) override { mEditor.SetBody(n); }
    void DetachEditor(bool save) override {
        if (mEditor.IsAttached()) mEditor.Detach(save);
    }
    void SetCatalogueName(const std::string& name) override {
        tova::ObjectDefinition* d = Definition();
        iResFile* file = d ? d->GetOwnFile() : nullptr;
        if (!file) return;
        const ResId id = static_cast<ResId>(d->GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogStringsId));
        // The present strings are read first and just the name is replaced, so that writing them
        // back keeps the other texts.
        tova::CatalogStrings strings = d->GetCatalogStrings();
        strings.name = name;
        strings.Write(*file, id);
        // The live person goes by the definition's label, not the file's name.
        if (!name.empty()) d->Rename(name);
        // An empty name is written to the file and the record, but the definition keeps its label.
        if (tova::Neighbor* n = Record()) n->name.Assign(name.c_str());
    }
    // A number another neighbour holds is refused: the record keeps its own.
    void SetRecordId(int16_t id) override {
        if (tova::Neighbor* n = Record()) mHood.RenumberNeighbor(*n, id);
    }
    void Delete() override {
        // The editor lets go of the definition, unsaved, before the character behind it is
        // deleted.
        DetachEditor(false);
        if (tova::Neighbor* n = Record()) mHood.DeleteUserCharacter(n);
        // With this cleared Record() gives null, so a second Delete does not reach the
        // neighbourhood again.
        mNeighbour = nullptr;
    }

private:
    tova::ObjectDefinition* Definition() const { return mCatalogue.FindByGUID(static_cast<uint32_t>(mGuid)); }
    // The record, while it is still the neighbourhood's.
    tova::Neighbor* Record() const {
        return mNeighbour && mHood.GetNeighbor(mNeighbour->id) == mNeighbour ? mNeighbour : nullptr;
    }

    tova::Neighborhood& mHood;
    tova::ObjectFolder& mCatalogue;
    tova::Neighbor* mNeighbour;
    int32_t mGuid;
    tova::AppearanceEditor mEditor;
};

}  // namespace

cCharacterMaker::cCharacterMaker(tova::Neighborhood& hood, tova::ObjectFolder& catalogue, tova::iAppearanceHost& host,
                                 std::vector<std::string> textureSearchPath)
    : mHood(hood), mCatalogue(catalogue), mHost(host), mTextureSearchPath(std::move(textureSearchPath)) {}

// Null when the neighbourhood reports a non-zero status or gives no record. The object returned
// refers to the neighbourhood and catalogue, so it must not outlive them.
std::unique_ptr<tova::iNewCharacter> cCharacterMaker::CreateUserCharacter() {
    tova::Neighbor* made = nullptr;
    if (mHood.CreateUserCharacter(&made) != 0 || !made) return nullptr;
    return std::make_unique<MadeCharacter>(mHood, mCatalogue, *made, mHost, mTextureSearchPath);
}

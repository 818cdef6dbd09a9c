// The one design run over a person of the person table: the person's looks
// (age, sex, skin tone, body and head) change through an appearance editor
// attached to the person's definition while create-a-character is open.
// Every call names the person by person-table index and does nothing while
// no run is active or the index is not the designed person.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tova {
class AppearanceEditor;
class iAppearanceHost;
class ObjectFolder;
}  // namespace tova

// The editor on one person's definition.
class iPersonDesigner {
public:
    virtual ~iPersonDesigner() = default;
    // Attaches to the person's definition; false when it cannot be edited.
    virtual bool Attach(uint32_t guid) = 0;
    // Writes the changes into the definition when saving, else restores it.
    virtual void Detach(bool save) = 0;
    virtual void SetChild(bool child) = 0;
    virtual bool IsFemale() const = 0;
    virtual void SetFemale(bool female) = 0;
    virtual std::string SkinTone() const = 0;
    virtual void SetSkinTone(const std::string& key) = 0;
    virtual int32_t BodyCount() const = 0;
    virtual int32_t BodyIndex() const = 0;
    virtual void SetBody(int32_t n) = 0;
    virtual int32_t HeadCount() const = 0;
    virtual int32_t HeadIndex() const = 0;
    virtual void SetHead(int32_t n) = 0;
    // Draws the looks anew from the stored choices (textures matched again).
    virtual void Refresh() = 0;
};

// The game's designer: the appearance editor on a definition of the
// object catalogue.
class cPersonDesigner : public iPersonDesigner {
public:
    cPersonDesigner(tova::ObjectFolder& catalogue, tova::iAppearanceHost& host, std::vector<std::string> textureSearchPath);
    ~cPersonDesigner() override;
    bool Attach(uint32_t guid) override;
    void Detach(bool save) override;
    void SetChild(bool child) override;
    bool IsFemale() const override;
    void SetFemale(bool female) override;
    std::string SkinTone() const override;
    void SetSkinTone(const std::string& key) override;
    int32_t BodyCount() const override;
    int32_t BodyIndex() const override;
    void SetBody(int32_t n) override;
    int32_t HeadCount() const override;
    int32_t HeadIndex() const override;
    void SetHead(int32_t n) override;
    void Refresh() override;
    // The definition the editor is on, 0 when detached.
    uint32_t AttachedGuid() const { return mGuid; }

private:
    tova::ObjectFolder& mCatalogue;
    std::unique_ptr<tova::AppearanceEditor> mEditor;
    uint32_t mGuid = 0;
};

// The designer the run uses (null uninstalls); kept by pointer.
void SetPersonDesigner(iPersonDesigner* designer);

// Refused while a run exists, for a bad index or when the editor cannot
// attach; the person is made on the lot when there is one and its full name
// kept.
bool BeginDesignPerson(int32_t index);
// Saving writes the looks and regenerates the portraits; not saving puts
// the kept name back. `remove` takes the person off the lot again.
void EndDesignPerson(int32_t index, bool save, bool remove);
bool IsDesigningPerson(int32_t index);
// Every person of the player's whose file can be written has its looks
// drawn anew and saved, and its portraits with them; how many. A person on
// the lot keeps its place and whatever it was doing.
int32_t RefreshUserPersons();
// age 0 adult, 1 child.
void SetDesignAge(int32_t index, int32_t age);
// Without a run: whether person data field 65 is 1.
bool GetDesignSex(int32_t index);
void SetDesignSex(int32_t index, int32_t sex);
// Without a run: "???".
std::string GetDesignSkinTone(int32_t index);
void SetDesignSkinTone(int32_t index, const std::string& key);
int32_t GetBodyCount(int32_t index);
int32_t GetBodyIndex(int32_t index);
void SetBody(int32_t index, int32_t n);
int32_t GetHeadCount(int32_t index);
int32_t GetHeadIndex(int32_t index);
void SetHead(int32_t index, int32_t n);

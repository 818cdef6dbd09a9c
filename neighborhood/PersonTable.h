// The people of the neighbourhood by index: the screens, the family
// operations, the web export and the action icons name a person by its
// entry's index (-1: none). An entry holds the person's GUID, never a
// pointer to its definition, which is unloaded when a person is deleted or
// the object folder is emptied. Entries come in neighbour-id order, then
// the catalogue's other people; they are never reordered except by a full
// rebuild.
//
// Each entry caches the person's portraits, which are drawn from the
// person's 3D head once and kept as 'BMP_' 2002-2007 in the person's own
// character file. The questions about a person answer from the live person
// on the lot when there is one (iPersonLot) and from its neighbour record
// otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "neighborhood/ActionIcon.h"
#include "neighborhood/HeadRenderer.h"
#include "world/tools/PickerWindows.h"

class cGZBuffer;
class iResFile;

namespace tova {
struct CareerLevel;
class Neighbor;
class Neighborhood;
class NeighborhoodServices;
}  // namespace tova

// A character file as the catalogue names it: some catalogues keep the
// path without its ".iff".
std::string CharacterFilePath(const std::string& path);

// The portrait resources of a character file.
enum PortraitId : int32_t {
    kPortraitFaces = 2002,
    kPortraitRelationship = 2003,
    kPortraitThumbnail = 2004,
    kPortraitSpeechMedium = 2005,
    kPortraitSpeechLarge = 2006,
    kPortraitWeb = 2007,
};

struct PersonEntry {
    PersonEntry() = default;
    explicit PersonEntry(int32_t key) : guid(key) {}
    ~PersonEntry();
    PersonEntry(PersonEntry&& other) noexcept;
    PersonEntry& operator=(PersonEntry&& other) noexcept;
    PersonEntry(const PersonEntry&) = delete;
    PersonEntry& operator=(const PersonEntry&) = delete;
    void ReleaseImages();

    int32_t guid = 0;  // the key
    int16_t neighborId = 0;
    std::string name;
    cGZBuffer* faceSheet = nullptr;  // shared with callers
    cGZBuffer* relImage = nullptr;
    cGZBuffer* thumbnail = nullptr;
    cGZBuffer* speechMedium = nullptr;
    cGZBuffer* speechLarge = nullptr;
    cGZBuffer* webImage = nullptr;
};

// A portrait as the object picker holds it: one reference on the buffer.
class PortraitPicture : public tova::iPicture {
public:
    explicit PortraitPicture(cGZBuffer* buffer) : mBuffer(buffer) {}
    ~PortraitPicture() override;
    cGZBuffer* Buffer() const { return mBuffer; }

private:
    cGZBuffer* mBuffer;
};

// One action of a person on the lot as the action icons need it.
struct PersonActionView {
    const void* action = nullptr;  // the queued action, not owned
    bool running = false;
    int32_t targetGuid = 0;  // 0: no target
    bool targetIsPerson = false;
    // A person mark that keeps the running action from being cancelled.
    bool cancelBlocked = false;
};

// The loaded lot's people as the table asks about them; by default nobody
// is on the lot.
class iPersonLot {
public:
    virtual ~iPersonLot() = default;
    // The running action first, then the queue.
    virtual std::vector<PersonActionView> ActionsOf(int32_t /*guid*/) { return {}; }
    // A definition's catalogue icon (one reference for the caller), or null.
    virtual cGZBuffer* CatalogueIcon(int32_t /*guid*/) { return nullptr; }
    virtual bool IsOnLot(int32_t /*guid*/) { return false; }
    // The live person's data words (kPersonDataCount), null when not on the lot.
    virtual int16_t* LiveData(int32_t /*guid*/) { return nullptr; }
    // The live person's motives (tova::kMotiveCount), null when not on the lot.
    virtual const float* LiveMotives(int32_t /*guid*/) { return nullptr; }
    // Builds the live person's 3D model again from its definition's looks
    // when the person stands on the lot with its model shown; false otherwise.
    virtual bool RebuildModel(int32_t /*guid*/) { return false; }
    virtual int32_t SelectedGuid() { return 0; }
    virtual void Select(int32_t /*guid*/) {}
    // Makes the person on the lot; false when no free place was found.
    virtual bool Materialise(int32_t /*guid*/) { return false; }
    virtual void Remove(int32_t /*guid*/) {}
    // The live person runs its behaviour tree of that name; false when it
    // has none (or is not on the lot).
    virtual bool RunTree(int32_t /*guid*/, const std::string& /*name*/) { return false; }
    // Sets a bit of the live person's state word.
    virtual void SetStateBit(int32_t /*guid*/, int32_t /*bit*/) {}
    // The lot's simulation speed (0..1000).
    virtual void SetSpeed(int32_t /*speed*/) {}
};

// The person's whole body drawn by its 3D renderer for the web pages.
class iPersonBodyRenderer {
public:
    virtual ~iPersonBodyRenderer() = default;
    // A new picture (one reference, the caller's) of the person on the lot
    // in the pose, `fraction` (0..1) into it, on the background; null when
    // it cannot be drawn.
    virtual cGZBuffer* RenderPersonBody(int32_t guid, int32_t size, const std::string& pose, float fraction,
                                        uint16_t background) = 0;
};

class PersonTable {
public:
    // The interface pictures the portraits fall back on and are framed by.
    enum : int32_t {
        kImageFaceFallback = 107, kImageThumbnailFrame = 108, kImageRelFallback = 1049, kImageThumbFallback = 1050,
        kImageFaceFrame = 4600, kImageWebFrame = 4602, kImageSpeechMedium = 9000, kImageSpeechLarge = 9001,
    };
    static constexpr int32_t kFaceWidth = 35, kFaceHeight = 41, kCellSize = 45;
    static constexpr int32_t kSheetWidth = 180, kSheetHeight = 135;
    // Longest name a person keeps (the neighbour record's room).
    static constexpr size_t kLongestName = 63;

    PersonTable() = default;
    ~PersonTable();

    // Fills the table from the neighbourhood's neighbours and, with
    // services, the catalogue's person definitions.
    void Build(tova::Neighborhood& hood, tova::NeighborhoodServices* services = nullptr);
    // Appends the people that came since (the cached images stay).
    void RefreshPersonTable();
    // Builds again from the same sources: people who are gone lose their
    // entries, so later indices move.
    void Rebuild();
    void Clear();
    void Shutdown();

    void SetLot(iPersonLot* lot) { mLot = lot ? lot : &mNoLot; }
    iPersonLot& Lot() const { return *mLot; }
    void SetHeadViewport(iHeadViewport* viewport) { mViewport = viewport; }
    void SetBodyRenderer(iPersonBodyRenderer* renderer) { mBodies = renderer; }
    // Interface pictures by id (one reference for the caller, null when none).
    void SetImageSource(std::function<cGZBuffer*(int32_t id)> source) { mImages = std::move(source); }
    // The catalogue's open copy of a person's character file (null: none),
    // which every read and write of the file goes through.
    void SetOpenFileSource(std::function<iResFile*(int32_t guid)> source) { mOpenFileOf = std::move(source); }
    // Takes (and clears) a definition's portraits-changed mark.
    void SetPortraitsChangedMark(std::function<bool(int32_t guid)> take) { mTakeChangedMark = std::move(take); }
    // Family names first when the language writes them so.
    void SetFamilyNameFirst(bool on) { mFamilyNameFirst = on; }

    int32_t Count() const { return static_cast<int32_t>(mEntries.size()); }
    // -1 when no entry has the GUID.
    int32_t IndexOfGuid(int32_t guid) const;
    // 0 for an index outside the table.
    int32_t GuidAt(int32_t index) const;
    const PersonEntry* EntryAt(int32_t index) const;
    tova::Neighbor* GetNeighborRecord(int32_t index);
    // The person's character file; empty when it has none.
    std::string CharacterFileOf(int32_t index) const;
    bool IsUserPerson(int32_t index) const;

    // Family and selection.
    int32_t GetFamilyMemberCount() const;
    int32_t GetFamilyMemberIndex(int32_t n) const;
    int32_t GetFamilyMemberPosition(int32_t index) const;
    bool IsLotFamilyMember(int32_t index) const;
    int32_t GetSelectedPersonIndex() const;
    void SelectPerson(int32_t index);
    bool MaterialisePerson(int32_t index);

    // Names.
    std::string GetPersonDescription(int32_t index) const;
    std::string GetPersonFullName(int32_t index) const;
    // The person's own name, without the family's.
    std::string GetPersonFirstName(int32_t index) const;
    std::string GetPersonDisplayName(int32_t index) const;
    bool SetPersonName(int32_t index, const std::string& name);
    bool SetPersonDescription(int32_t index, const std::string& text);

    // Relationships.
    struct Relationship {
        int32_t value = 0;
        bool second = false;
        bool mutualFriends = false;
    };
    Relationship GetRelationship(int32_t from, int32_t to);
    void CollectRelationshipIndices(int32_t index, std::vector<int32_t>& out);

    // Person data.
    const int16_t* GetPersonData(int32_t index);
    // Keeps what was made of the person in its neighbour record: the live
    // person's kept words when it stands on the lot, else the record's own
    // words, which the edits went into. Family and lot stay the record's.
    bool UpdateNeighborRecord(int32_t index);
    // The live person's motives, else a neutral set (every motive 0);
    // tova::kMotiveCount values either way.
    const float* GetPersonMotives(int32_t index);
    bool IsPersonChild(int32_t index);
    // The age in years the person's data holds; -1 without data.
    int32_t GetPersonAge(int32_t index);
    // The job the person holds: its career's level from the person's data;
    // for a child the school's first level. Null without one.
    const tova::CareerLevel* GetPersonJobLevel(int32_t index);
    // The level a promotion leads to, always from the career and level words
    // (a child's school plays no part); null when there is none.
    const tova::CareerLevel* GetPersonNextJobLevel(int32_t index);
    // Work performance; for a child the school grade.
    int32_t GetJobPerformance(int32_t index);
    // The person stands on the lot but the car pool has it away: both its
    // away word and the level it left from are set.
    bool HasPersonStatePair(int32_t index);
    int32_t GetPromotionNeed(int32_t index, int32_t field);
    int32_t GetFriendsNeed(int32_t index);
    float GetJobProgress(int32_t index);
    // After the person's looks changed: its model on the lot follows.
    bool RebuildPersonModel(uint32_t guid);

    // Portraits (each checks the portraits-changed mark first). The face
    // sheet comes with a reference for the caller; the others stay owned by
    // the table.
    cGZBuffer* GetPersonFaceImage(int32_t index);
    cGZBuffer* GetPersonRelImage(int32_t index);
    cGZBuffer* GetPersonThumbnail(int32_t index);
    cGZBuffer* GetPersonSpeechImage(int32_t index, int32_t size);
    cGZBuffer* GetPersonWebImage(int32_t index);
    void CheckPortraitsChanged(int32_t index);
    // Draws the six portraits and stores them in the person's file.
    bool GeneratePortraits(int32_t index);
    // Draws them anew and forgets the cached pictures; a face sheet others
    // hold is redrawn in place, so they show the new face.
    bool RegeneratePortraits(int32_t index);
    // Every person whose file can be written; how many were drawn.
    int32_t RegenerateAllPortraits();
    // A user's person whose character file exists to be written.
    bool IsWritablePerson(int32_t index) const;
    // A portrait resource of the person's file as it is stored (one
    // reference for the caller), null when it is missing.
    cGZBuffer* ReadPortrait(int32_t index, int32_t id) const;
    // The 180 x 135 sheet: the frame three times down, each 35-pixel third of
    // the face strip in the four cells of its row.
    static cGZBuffer* ComposeFaceSheet(cGZBuffer& faces, cGZBuffer* frame);
    // The web pages' two pictures of a person: the web image as it is, and
    // the whole body in the pose, percent into it, on the colour (0xRRGGBB;
    // the interface's dark blue without a web image). Both at quality 100;
    // a person not on the lot is made there for the body and removed again.
    // True when every picture asked for was written.
    bool WritePersonWebImages(const std::string& faceFile, const std::string& bodyFile, int32_t index, uint32_t colour,
                              int32_t size, const std::string& pose, int32_t percent);

    // The person's running and queued actions as icons.
    void GetActionIcons(int32_t index, std::vector<ActionIcon>& out);

    // The GUID of neighbour n, 0 when there is none.
    uint32_t GetNeighborGuid(int32_t n) const;

private:
    PersonEntry* Entry(int32_t index);
    iResFile* OpenFileOf(int32_t index) const;
    cGZBuffer* Image(int32_t id) const;
    cGZBuffer* CachedPortrait(int32_t index, cGZBuffer* PersonEntry::*slot, int32_t id, int32_t fallback);
    void AddEntry(int32_t guid, int16_t neighborId, const std::string& name);

    std::vector<PersonEntry> mEntries;
    tova::Neighborhood* mHood = nullptr;
    tova::NeighborhoodServices* mServices = nullptr;
    iPersonLot mNoLot;
    iPersonLot* mLot = &mNoLot;
    std::function<iResFile*(int32_t guid)> mOpenFileOf;
    iHeadViewport* mViewport = nullptr;
    iPersonBodyRenderer* mBodies = nullptr;
    std::function<cGZBuffer*(int32_t)> mImages;
    std::function<bool(int32_t)> mTakeChangedMark;
    bool mFamilyNameFirst = false;
    bool mInitialised = false;
};

// The object picker's view of the table.
class PersonTablePicker : public tova::iPersonTable {
public:
    explicit PersonTablePicker(PersonTable& table) : mTable(table) {}
    int32_t FindPersonIndex(uint32_t guid) const override;
    std::unique_ptr<tova::iPicture> GetPersonFaceImage(int32_t index) override;
    uint32_t GetNeighborGuid(int32_t n) const override { return mTable.GetNeighborGuid(n); }

private:
    PersonTable& mTable;
};

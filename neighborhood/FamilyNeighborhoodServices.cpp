/*
 * Carries a member's body strings, catalogue texts and portrait between the character's own file
 * and a family file. ExportMember copies them out under the member's id, MemberProblem checks what
 * a family file holds, and ImportMember copies them into the new character's file. The virtual
 * methods pass the work to these static ones, two of them with the object itself as the person
 * lookup. Both copying directions stop at the first failed write and answer its status, 0 meaning
 * success.
 */
#include "neighborhood/FamilyNeighborhoodServices.h"

#include <cstring>
#include <string_view>

#include "gamedata/CatalogStrings.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/PersonTable.h"
#include "resfile/IFFResFile2.h"
#include "resfile/MemHandle.h"
#include "resfile/ResLanguage.h"
#include "resfile/ResRecordNames.h"
#include "resfile/ResUtil.h"
#include "resfile/StringSet.h"
#include "simulation/people/AutonomyConstants.h"

namespace {

constexpr ResType kMemberStringsType = TypeCode("uChr");
constexpr ResType kStringListType = TypeCode("STR#");
constexpr ResType kBitmapType = TypeCode("BMP_");
constexpr ResId kUserStringsId = 200;

// The bytes are copied so that the handle can be released at once. False means there is no such
// record and leaves `out` alone; an empty record answers true with an empty string.
bool MemberBytes(iResFile& file, ResType type, ResId id, std::string& out) {
    MemHandle h = file.GetResource(type, id, nullptr);
    if (!h) return false;
    const int32_t size = GetMemHandleSize(h);
    out.assign(reinterpret_cast<const char*>(GetMemHandleData(h)), static_cast<size_t>(size > 0 ? size : 0));
    file.ReleaseResource(h);
    return true;
}

int PutMemberBytes(iResFile& file, ResType type, ResId id, const std::string& bytes) {
    // An old record of the same type and id is deleted first, so that the new one replaces it
    // instead of standing beside it.
    if (MemHandle old = file.GetResource(type, id, nullptr)) file.DeleteResource(old);
    MemHandle h = NewMemHandle(static_cast<int32_t>(bytes.size()));
    if (!h) return -1;
    if (!bytes.empty()) std::memcpy(GetMemHandleData(h), bytes.data(), bytes.size());
    int status = file.AddResource(h, type, id, "", true);
    // Until AddResource succeeds the handle is still ours and must be disposed of; afterwards it
    // belongs to the file and is only released.
    if (status != 0) {
        DisposeMemHandle(h);
        return status;
    }
    status = file.WriteResource(h);
    file.ReleaseResource(h);
    return status;
}

// The catalogue-strings id of a character file (the first one it has).
ResId MemberStringsId(iResFile& file) {
    // The current type is tried before the legacy one. A file with neither gets id 0x80, which
    // gives ImportMember a place to write the texts.
    for (ResType type : {tova::kCatalogStringsType, tova::kLegacyCatalogStringsType}) {
        MemHandle h = file.GetIndexedResource(type, 1, nullptr);
        if (!h) continue;
        ResId id = 0;
        const int status = file.GetId(h, id);
        file.ReleaseResource(h);
        if (status == 0) return id;
    }
    return 0x80;
}

}  // namespace

int32_t cFamilyNeighborhoodServices::GetFriendshipThreshold() {
    // The table is read once the tuning file is known; before that (the
    // neighbourhood read at start-up) the table's own default stands, and
    // reading it then would keep the defaults for the whole run.
    tova::AutonomyConstantsClient& tuning = tova::AutonomyConstantsClient::Instance();
    if (tuning.GetFile() != nullptr) tuning.LoadOnce();
    return tuning.friendshipThreshold;
}

int cFamilyNeighborhoodServices::ExportMemberResources(int32_t guid, iResFile& out, ResId id) {
    return ExportMember(*this, guid, out, id);
}

int cFamilyNeighborhoodServices::ImportMemberResources(iResFile& in, ResId id, int32_t guid, const std::string&) {
    // Written through the catalogue's open copy of the new character's file:
    // a second copy's writes would leave the catalogue's reading a file laid
    // out anew under it (the body strings the faces are drawn from included).
    tova::ObjectDefinition* definition = Catalogue().FindByGUID(static_cast<uint32_t>(guid));
    // Without a definition the pointer is null, and ImportMember then opens the character's file
    // itself.
    return ImportMember(*this, in, id, guid, definition ? definition->GetOwnFile() : nullptr);
}

std::string cFamilyNeighborhoodServices::MemberResourcesProblem(iResFile& in, ResId id, const std::string& who) {
    return MemberProblem(in, id, who);
}

// Checks the body strings, then the texts, then the portrait, and answers with the first problem
// as a sentence for the player; an empty string means none was found.
std::string cFamilyNeighborhoodServices::MemberProblem(iResFile& in, ResId id, const std::string& who) {
    const std::string whose = "Its member " + who + "'s ";
    // Takes the type's bytes from the highest down: 0x75436872 with id 12 becomes " ('uChr' 12)".
    const auto record = [&](ResType type) {
        std::string name;
        for (int shift = 24; shift >= 0; shift -= 8) name += static_cast<char>((type >> shift) & 0xFF);
        return " ('" + name + "' " + std::to_string(id) + ")";
    };
    std::string bytes;
    if (!MemberBytes(in, kMemberStringsType, id, bytes)) return whose + "body strings" + record(kMemberStringsType) + " are missing.";
    StringSet strings;
    strings.SetSource(&in, id, kMemberStringsType, false, kLanguageCurrent);
    // Being there is not enough: the raw bytes must pass HollowRecord, and the set must load and
    // hold at least one string.
    if (!HollowRecord(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())).empty() ||
        strings.Load(false, true) != 0 || strings.GetCount() == 0)
        return whose + "body strings" + record(kMemberStringsType) + " do not read whole.";
    // Settles which of the two types is looked for and named in the message; a file with neither
    // is told as missing the legacy one.
    const ResType textType = HoldsRecord(in, tova::kCatalogStringsType, id) ? tova::kCatalogStringsType
                                                                             : tova::kLegacyCatalogStringsType;
    if (!MemberBytes(in, textType, id, bytes)) return whose + "name and description" + record(textType) + " are missing.";
    tova::CatalogStrings texts;
    if (!HollowRecord(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())).empty() ||
        !texts.Read(in, id) || texts.name.empty())
        return whose + "name and description" + record(textType) + " do not read whole.";
    DecodedBitmap picture;
    // A missing portrait is no problem; only one that is there and does not decode is.
    if (MemberBytes(in, kBitmapType, id, bytes) && !DecodeBitmap(bytes, picture))
        return whose + "portrait" + record(kBitmapType) + " is no picture.";
    return {};
}

int cFamilyNeighborhoodServices::ExportMember(tova::NeighborhoodServices& people, int32_t guid, iResFile& out, ResId id) {
    const auto definition = people.FindPersonDefinition(guid);
    // A member out of play (her character file kept aside as damaged) cannot
    // be carried whole: the export fails, told, rather than leave her out.
    if (!definition) return -1;
    if (definition->characterFile.empty()) return 0;  // nothing of its own to carry
    IFFResFile2 file;
    if (file.Open(CharacterFilePath(definition->characterFile)) != 0) return -1;
    int status = 0;
    std::string bytes;
    // What an import asks of every member: her body strings and her name.
    if (MemberBytes(file, kStringListType, kUserStringsId, bytes)) status = PutMemberBytes(out, kMemberStringsType, id, bytes);
    else status = -1;
    tova::CatalogStrings strings;
    // The ids differ on the two sides: the character file has its own, while the family file uses
    // the member's.
    if (status == 0) status = strings.Read(file, MemberStringsId(file)) ? strings.Write(out, id) : -1;
    // A character without a portrait still exports with status 0.
    if (status == 0 && MemberBytes(file, kBitmapType, kPortraitThumbnail, bytes)) status = PutMemberBytes(out, kBitmapType, id, bytes);
    file.Close();
    return status;
}

int cFamilyNeighborhoodServices::ImportMember(tova::NeighborhoodServices& people, iResFile& in, ResId id, int32_t guid,
                                              iResFile* shared) {
    const auto definition = people.FindPersonDefinition(guid);
    if (!definition || definition->characterFile.empty()) return -1;
    IFFResFile2 own;
    // With a shared copy `own` stays unopened, and the shared one is flushed at the end but left
    // open for its owner.
    int status = shared ? 0 : own.Open(CharacterFilePath(definition->characterFile));
    if (status != 0) return status;
    iResFile& file = shared ? *shared : own;
    std::string bytes;
    // A record the family file lacks is passed over without an error, so the new character keeps
    // what its file already had; MemberProblem is what refuses such a file beforehand.
    if (MemberBytes(in, kMemberStringsType, id, bytes)) status = PutMemberBytes(file, kStringListType, kUserStringsId, bytes);
    tova::CatalogStrings strings;
    if (status == 0 && strings.Read(in, id)) status = strings.Write(file, MemberStringsId(file));
    DecodedBitmap check;
    if (status == 0 && MemberBytes(in, kBitmapType, id, bytes) && DecodeBitmap(bytes, check))
        status = PutMemberBytes(file, kBitmapType, kPortraitThumbnail, bytes);
    // Flushed or closed even after a failed write. The write's status is answered first, and a
    // failure here is told only when all the writes went well.
    const int closed = shared ? shared->Flush() : own.Close();
    return status != 0 ? status : closed;
}

// The neighbourhood's services of the game with what family files carry of
// each member: the user strings ('STR#' 200 of the character file, as
// 'uChr'), the catalogue name and description ('CTSS') and the portrait
// ('BMP_' 2004), all under the member's neighbour id. Importing writes them
// into the new character's file; a portrait that is not a sound bitmap is
// left out (the portraits are drawn again), so a foreign file cannot put a
// broken picture into a character.
#pragma once

#include "world/GameStartupServices.h"

class cFamilyNeighborhoodServices : public cLotNeighborhoodServices {
public:
    using cLotNeighborhoodServices::cLotNeighborhoodServices;

    int ExportMemberResources(int32_t guid, iResFile& out, ResId id) override;
    int ImportMemberResources(iResFile& in, ResId id, int32_t guid, const std::string& name) override;
    std::string MemberResourcesProblem(iResFile& in, ResId id, const std::string& who) override;
    // The relationship tuning's value: people count as friends from it on,
    // in the family screens as in the live panels.
    int32_t GetFriendshipThreshold() override;

    // The same over any person lookup (tests use their own).
    static int ExportMember(tova::NeighborhoodServices& people, int32_t guid, iResFile& out, ResId id);
    // `shared`: the catalogue's open copy of the character's file, written
    // through when given (else the file is opened here).
    static int ImportMember(tova::NeighborhoodServices& people, iResFile& in, ResId id, int32_t guid,
                            iResFile* shared = nullptr);
    // The member's user strings and catalogue texts must be there and read
    // whole, holding something; a portrait, when there, must be a picture.
    static std::string MemberProblem(iResFile& in, ResId id, const std::string& who);
};

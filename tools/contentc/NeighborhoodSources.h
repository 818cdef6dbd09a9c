// Neighbourhood sources (".hood"): the families of the data root's
// neighbourhood, made in the order given, each with new characters copied
// from the template person:
//
//   family "Smith" lot 1 members 2
//   family "Newbie" funds 20000 members 1
//
// A family line names the family (quoted when it has blanks, at most 63
// characters) and may give its funds (0 or more; otherwise what a new
// family gets), the lot it moves into (1 to 11, paid from its funds; 0 or
// none: no house) and its number of members (0 to 8). The neighbourhood is
// made through the game's own operations on the compiled game data of the
// root (the catalogue and the lots must be there) and saved with
// Neighborhood::Save into UserData/Neighborhood.iff.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct NeighborhoodSource {
    struct Family {
        int line = 0;
        std::string name;
        std::optional<int32_t> funds;
        int32_t lot = 0;
        int32_t members = 0;
    };
    std::string file;  // the source, for messages
    std::vector<Family> families;
};

bool ParseNeighborhoodSource(const std::string& name, const std::string& text, NeighborhoodSource& out,
                             std::string& error);
bool WriteNeighborhoodSource(const NeighborhoodSource& source, const std::string& root, std::string& error);

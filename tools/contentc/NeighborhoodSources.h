// Neighbourhood sources (".hood"): the families of the data root's
// neighbourhood, made in the order given, each with new characters copied
// from the template person:
//
//   family "Smith" lot 1
//   member Ann age 34 sex female personality 7 5 4 6 3 job 1 0
//   member Bert age 36 sex male
//   family "Newbie" funds 20000 members 1
//   relationship Ann Bert 60
//   looks Ann skin lgt head ginger
//   interests Ann 2 1 7 5 0 8 3 0 6 4
//
// A family line names the family (quoted when it has blanks, at most 63
// characters) and may give its funds (0 or more; otherwise what a new
// family gets), the lot it moves into (1 to 11, paid from its funds; 0 or
// none: no house) and a number of members left unnamed (0 to 8). Each
// member line after it adds a named member (the name shown to the player,
// at most 63 characters), with its age in years (18 to 99: the template's
// body is a grown-up's, so a member cannot be made a child here; without
// it the template's age), its sex (female or male: the body's build and
// suits follow it; without it the template's), its personality as neat, outgoing, active,
// playful and nice points of 0 to 10, and the job it starts with (a career
// id of the careers file, 1 to 10, and a level index, 0 to 9); a family
// has at most 8 members in all. A relationship line gives two named members' regard for each other
// (-100 to 100) both ways. A looks line dresses a named member in a skin
// tone (the key the skin textures carry: lgt, med or drk) and a head (the
// word of a head suit of the member's build, c002fa_ginger's "ginger"),
// named as create-a-character offers them, so the looks editor finds the
// choice on its lists; the data root's Textures/ must hold the head's
// picture in that tone. An interests line gives a named member's ten
// interests as points of 0 to 10, in the order the game lists them
// (politics, weather, sports, leisure, sci-fi, travel, flower power,
// babies, beauty, spooky stuff). The neighbourhood is
// made through the game's own operations on the compiled game data of the
// root (the catalogue and the lots must be there) and saved with
// Neighborhood::Save into UserData/Neighborhood.iff.
#pragma once

#include <array>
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
        int32_t members = 0;  // unnamed members
        bool tutorial = false;  // family 0: the tutorial lot's household, in no family list
        struct Member {
            int line = 0;
            std::string name;
            std::optional<std::array<int32_t, 5>> personality;  // neat, outgoing, active, playful, nice
            std::optional<std::array<int32_t, 2>> job;          // career id, level index
            std::optional<int32_t> age;                          // years
            std::optional<bool> female;                          // the sex; none: the template's
        };
        std::vector<Member> named;
    };
    struct Relationship {
        int line = 0;
        std::string a, b;
        int32_t value = 0;
    };
    struct Looks {
        int line = 0;
        std::string name, skin, head;
    };
    struct Interests {
        int line = 0;
        std::string name;
        std::array<int32_t, 10> points{};
    };
    std::string file;  // the source, for messages
    std::vector<Family> families;
    std::vector<Relationship> relationships;
    std::vector<Looks> looks;
    std::vector<Interests> interests;
};

bool ParseNeighborhoodSource(const std::string& name, const std::string& text, NeighborhoodSource& out,
                             std::string& error);
bool WriteNeighborhoodSource(const NeighborhoodSource& source, const std::string& root, std::string& error);

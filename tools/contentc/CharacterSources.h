// Character descriptions (.chr): one text that makes a skeleton, its suits
// (each skin a box mesh on its bone) and skills from key poses. Each line is
// a keyword and its values; '#' starts a comment.
//
//   skeleton adult                  the skeleton's name
//   bone NAME PARENT X Y Z          a bone ("-" for no parent) and its offset
//   suit NAME [TYPE]                a suit (type 0 joins the body's group)
//   skin BONE MESH SIZE TEXTURE     a skin: a box of half-size SIZE on BONE
//   corner X Y Z                    a corner of the last skin's own shape,
//                                   which then replaces its box (SIZE unused)
//   face A B C                      a flat triangle of that shape's corners
//                                   (counted from 0), counter-clockwise seen
//                                   from outside
//   figure ID female|male GIRTH HEAD  a person's build on this skeleton
//                                   (CharacterFigures.h): GIRTH scales the
//                                   widths, HEAD the head, against a grown-up
//   wear ID body|head|lhand|rhand TEXTURE [HAND]
//                                   the last suit wears that part of figure
//                                   ID: skins with shaped, blended meshes
//                                   named after the suit; HAND is a hand's
//                                   shape (point, fist, hold, open, glove)
//   skill NAME FRAMES DURATION      a skill of FRAMES frames over DURATION ms
//   travel X Y Z                    the root's translation at the last frame
//   turn DEGREES                    the root's turn about the vertical
//   swing BONE DEGREES [x|y|z] [PHASE]  a bone swinging about the axis
//                                   (x when not given), once per play,
//                                   PHASE degrees ahead
//   pose BONE X Y Z                 a bone held turned by X, Y, Z degrees
//                                   about x, then y, then z
//   bend BONE X Y Z                 a bone turning so far by the middle of
//                                   the play and back by its end
//   shift X Y Z                     the root held moved (seated, lying)
//   dip X Y Z                       the root moving so far by the middle of
//                                   the play and back (a crouch)
//   event BONE FRAME KEY=VALUE...   time properties of a bone's motion
//   likewise FROM TO SCALE          every skill so far named FROM... again
//                                   as TO..., its root's moves times SCALE
//
// Written into the data root: Skins/NAME.cmx (everything, text) with a
// Skins/MESH.skn per mesh, Animation/SKILL.cfp per skill, and the skills
// again as cmx/NAME-skills.bcf with its index cmx/NAME-skills.ndx.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "character/BodyMesh.h"
#include "tools/contentc/CharacterFigures.h"

struct CharacterSkinSource {
    std::string bone, mesh, texture;
    float size = 0.1f;
    // A shape of its own in place of the box (empty: the box).
    std::vector<std::array<float, 3>> corners;
    std::vector<std::array<int, 3>> faces;
    // A figure's part, made whole when the suit wore it.
    std::optional<tova::BodyMesh> shaped;
};

struct CharacterSuitSource {
    std::string name;
    int type = 0;
    std::vector<CharacterSkinSource> skins;
};

struct CharacterEventSource {
    std::string bone;
    int frame = 0;
    std::vector<std::pair<std::string, std::string>> pairs;
};

struct CharacterSkillSource {
    std::string name;
    int frames = 1;
    float duration = 0;
    std::array<float, 3> travel{};
    float turn = 0;
    struct Swing {
        std::string bone;
        float degrees = 0;
        int axis = 0;
        float phase = 0;
    };
    std::vector<Swing> swings;
    struct Turn {
        std::string bone;
        std::array<float, 3> degrees{};
        bool held = true;  // pose; else bend
    };
    std::vector<Turn> turns;
    std::array<float, 3> shift{}, dip{};
    std::vector<CharacterEventSource> events;
};

struct CharacterSource {
    std::string file;  // the base name of the outputs
    std::string skeleton;
    struct BoneSource {
        std::string name, parent;
        std::array<float, 3> offset{};
    };
    std::vector<BoneSource> bones;
    std::vector<CharacterFigure> figures;
    std::vector<CharacterSuitSource> suits;
    std::vector<CharacterSkillSource> skills;
};

// False, with "name:line: reason" in error, for a bad description.
bool ParseCharacterSource(const std::string& name, const std::string& text, CharacterSource& out,
                          std::string& error);
bool WriteCharacterSource(const CharacterSource& source, const std::string& root, std::string& error);

// People's skins as shapes: each body part is a loft of elliptic rings down
// its bone (every bone hangs or stands along y in the rest pose), measured
// from the skeleton's own bone lengths, so one description fits a grown-up
// and a child. A part's first ring, where it meets its parent part, is
// blended with the parent bone: shoulders, elbows, hips, knees and the neck
// bend smoothly instead of breaking apart.
//
// Texture coordinates: the body parts share one picture (an atlas whose
// regions CharacterAtlas names, painted by artgen); u goes round a part,
// 0.5 at its front (+z), v down it. A head has a picture of its own, a
// hand too.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "character/BodyMesh.h"

// What a figure is measured on: the skeleton's bones with their offsets.
struct CharacterFigureBone {
    std::string name, parent;
    std::array<float, 3> offset{};
};

struct CharacterFigure {
    std::string prefix;       // "fa", "ma", "fc", "mc"
    bool female = true;
    float girth = 1.0f;       // widths against a grown-up's
    float headScale = 1.0f;   // the head's size against a grown-up's
};

// The parts a suit may wear from a figure.
enum class CharacterFigurePart { Body, Head, LeftHand, RightHand };

// The atlas region of a body part: u0, v0, u1, v1.
std::array<float, 4> CharacterAtlas(const std::string& bone);

// The meshes of one part of a figure worn by a suit: the body's twelve, the
// head's one or a hand's one. `hand` picks a hand's shape ("", "point",
// "fist", "hold", "open", "glove"). Empty with `error` set when the skeleton
// lacks a bone the part needs.
std::vector<tova::BodyMesh> MakeCharacterFigureMeshes(const CharacterFigure& figure,
                                                      const std::vector<CharacterFigureBone>& bones,
                                                      CharacterFigurePart part, const std::string& meshPrefix,
                                                      const std::string& hand, const std::string& texture,
                                                      std::string& error);

// The bone each mesh of a part goes on, in the order of the meshes above.
std::vector<std::string> CharacterFigurePartBones(CharacterFigurePart part);

// An object's model for the sprite baker, read from a bake description
// (".bake"). Each line is a keyword and its values; '#' starts a comment.
// Lengths are in tiles: x and y run over the footprint (tile (i, j) covers
// i..i+1 and j..j+1), z is the height above the floor.
//
//   file GameData/Objects/Chair.iff   the resource file the pictures join
//   sprites 100                       first 'SPR2' id; also the 'PALT' id
//   drawgroups 200                    first 'DGRP' id (one per tile)
//   footprint 1 1                     tiles along x and y
//   height 1.1                        the model's height: no shape may
//                                     reach above it
//   box X0 Y0 Z0 X1 Y1 Z1 colour=0xRRGGBB
//   bevel X0 Y0 Z0 X1 Y1 Z1 B colour=...   a box whose top edges are cut by B
//   cylinder X Y Z0 Z1 R [top=R2] [sides=N] colour=...   upright, N sides
//                                     (3..64), narrowing to R2 at the top
//   mesh NAME.msh [colour=...] [texture=NAME.png] [at=X,Y,Z] [scale=S]
//                                     a text mesh (its y is up), placed
//
// Coordinates lie within -1..9 tiles. Names are relative to the
// description's folder. Multi-tile objects get
// one draw group and one sprite set per tile, row by row (y, then x).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace artbake {

struct BakeVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 1;
  float u = 0, v = 0;
};

// Triangles of one colour (or one texture, whose pixels are 0xRRGGBB).
struct BakePiece {
  uint32_t colour = 0xFFFFFF;
  int32_t textureWidth = 0, textureHeight = 0;
  std::vector<uint32_t> texture;
  std::vector<BakeVertex> vertices;  // three per triangle
};

struct BakeModel {
  std::string file;
  int32_t firstSprite = 0;
  int32_t firstDrawGroup = 0;
  int32_t tilesX = 1, tilesY = 1;
  float height = 0;
  std::vector<BakePiece> pieces;
  std::vector<std::string> inputs;  // the mesh and texture files read

  size_t TriangleCount() const;
  int32_t PartCount() const { return tilesX * tilesY; }

  // Shapes, each its own piece.
  void AddBox(float x0, float y0, float z0, float x1, float y1, float z1, uint32_t colour);
  void AddBevel(float x0, float y0, float z0, float x1, float y1, float z1, float bevel, uint32_t colour);
  void AddCylinder(float x, float y, float z0, float z1, float radius, float topRadius, int sides, uint32_t colour);
};

// Reads a description. `folder` is where its names are looked up. False with
// "name:line: reason".
bool ParseBakeSource(const std::string& name, const std::string& text, const std::string& folder, BakeModel& model,
                     std::string& error);

}  // namespace artbake

// Bake descriptions (.bake): an object's model, rendered by the sprite baker
// (tools/artbake) into the 'PALT', 'SPR2' and 'DGRP' resources of the file
// it names; see tools/artbake/BakeModel.h for the language.
#pragma once

#include <string>
#include <vector>

#include "tools/contentc/ContentSource.h"

// Bakes one description, adding its resources to `files`; false with
// "name:line: reason". With a cache folder, a description whose text and
// meshes and textures were baked before takes that bake's resources from
// the folder instead of being baked again (a damaged entry is baked anew).
bool CompileBakeSource(const std::string& name, const std::string& text, std::vector<ContentFile>& files,
                       std::string& error, const std::string& cacheFolder = "");

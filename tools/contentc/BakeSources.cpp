#include "tools/contentc/BakeSources.h"

#include <filesystem>

#include "resfile/TypeCode.h"
#include "tools/artbake/SpriteBaker.h"

bool CompileBakeSource(const std::string& name, const std::string& text, std::vector<ContentFile>& files,
                       std::string& error) {
  artbake::BakeModel model;
  const std::filesystem::path path(name);
  if (!artbake::ParseBakeSource(name, text, path.parent_path().string(), model, error)) return false;
  std::vector<artbake::BakedResource> baked;
  if (!artbake::BakeObject(model, path.stem().string(), baked, error)) {
    error = name + ": " + error;
    return false;
  }
  ContentFile* file = nullptr;
  for (ContentFile& f : files)
    if (f.path == model.file) file = &f;
  if (file == nullptr) {
    files.push_back(ContentFile{model.file, {}});
    file = &files.back();
  }
  for (artbake::BakedResource& b : baked) {
    ContentResource r;
    char code[5] = {};
    b.type.copy(code, 4);
    r.type = TypeCode(code);
    r.id = b.id;
    r.label = b.label;
    r.bytes = std::move(b.bytes);
    r.where = name;
    file->resources.push_back(std::move(r));
  }
  return true;
}

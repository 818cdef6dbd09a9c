// The family screens' work over folders of many files: one pass of import
// offers over the import folder (each family file offered once, as the
// neighbourhood screen offers them a second apart), and a family's web pages
// with an album of many pages, from the written facts alone and from an album
// folder of real pictures read as the game reads it. Each must grow in step
// with the number of files: compare the 200 and 3,200 runs of each (a ratio
// near 16).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gamedata/Family.h"
#include "gamedata/FamilyExport.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/WebExport.h"
#include "neighborhood/WebExportGather.h"
#include "neighborhood/cScrapbook.h"
#include "resfile/IFFResFile2.h"
#include "resfile/ReconObject.h"
#include "tests/gamedata/NeighborhoodFakes.h"
#include "tests/support/ScratchDir.h"
#include "ui/graphics/KoralImageFile.h"

namespace {

namespace fs = std::filesystem;

// A family file of one family without members or house.
bool WriteFamilyFile(const std::string& path, int32_t number) {
  IFFResFile2 out;
  if (out.OpenWithFlags(path, iResFile::kOpenCreateMissing) != 0) return false;
  tova::ExpFamilyInfo info;
  info.familyNumber = static_cast<int16_t>(number);
  SimpleReconObject<tova::ExpFamilyInfo> record(&info, tova::kExportInfoChunk);
  bool ok = ReconObject::SaveToResFile(record, tova::ExpFamilyInfo::kRecordVersion, out, 0) == 0;
  tova::Family family(static_cast<int16_t>(number));
  family.SetName(("Family " + std::to_string(number)).c_str());
  ok = ok && family.Save(out);
  return out.Close() == 0 && ok;
}

void BM_ImportOffersOnePass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tova_test::ScratchDir dir;
  fs::create_directories(dir / "Import");
  for (int i = 1; i <= n; ++i) {
    if (!WriteFamilyFile((dir / "Import" / ("F" + std::to_string(i) + ".FAM")).string(), 1 + i % 30000)) {
      state.SkipWithError("could not write the family files");
      return;
    }
  }
  tova_test::FakeNeighborhoodServices services;
  tova::Neighborhood hood(services);
  const std::string path = (dir / "Neighborhood.iff").string();
  hood.SetPath(path.c_str());
  if (hood.Init() != 0) {
    state.SkipWithError("no neighbourhood");
    return;
  }
  PersonTable people;
  FamilyContext context;
  context.neighborhood = &hood;
  context.people = &people;
  SetFamilyContext(&context);
  for (auto _ : state) {
    ClearImportLists();
    int offered = 0;
    FamilyImport record;
    while (ImportFamilyFile(record, false)) ++offered;
    if (offered != n) {
      state.SkipWithError("not every file was offered once");
      break;
    }
  }
  SetFamilyContext(nullptr);
  ClearImportLists();
  state.counters["per_file"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportOffersOnePass)->Arg(200)->Arg(3200)->Iterations(2)->Unit(benchmark::kMillisecond);

const WebWords kWords = {"None", "Male", "Female", "Small", "Medium", "Large", "Adult", "Child", "School"};

// The one template the album's pages are written from.
void WriteAlbumTemplate(const fs::path& root) {
  const fs::path english = root / "Web Templates" / "english" / "0_Vux_Lane";
  fs::create_directories(english);
  std::ofstream(english / "scrapbookX.html") << "<p>^^^^tova_scrapbookX_caption^^^^</p>"
                                                "<img src=\"FamilyGFX/^^^^tova_scrapbookX_snapshot^^^^\">";
}

void BM_AlbumWebPages(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tova_test::ScratchDir dir;
  WriteAlbumTemplate(dir.Path());
  WebFamilyFacts family;
  family.number = 1;
  family.name = "Album";
  fs::create_directories(dir / "album");
  for (int p = 1; p <= n; ++p) {
    const fs::path picture = dir / "album" / ("Album_1_" + std::to_string(p) + ".jpg");
    std::ofstream(picture) << "picture " << p;
    family.album.push_back({"Page " + std::to_string(p), picture.string()});
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir / "pages");
    state.ResumeTiming();
    cWebExport web((dir / "Web Templates").string() + "/", (dir / "pages").string() + "/",
                   (dir / "content").string() + "/", 1);
    if (!web.WriteFamily(family, &kWords)) {
      state.SkipWithError(("the pages were not written: " + web.Error()).c_str());
      break;
    }
  }
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AlbumWebPages)->Arg(200)->Arg(3200)->Iterations(2)->Unit(benchmark::kMillisecond);

// The album as the game keeps it: a picture and a caption file per page in
// the neighbourhood's album folder, read back, gathered and written out.
void BM_AlbumFolderWebPages(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  tova_test::ScratchDir dir;
  WriteAlbumTemplate(dir.Path());
  const fs::path folder = dir / "album";
  fs::create_directories(folder);
  constexpr int kWidth = 160, kHeight = 120;
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
  // One picture, copied to every page by the file system alone: the game's
  // own file layer is timed only in the loop.
  const fs::path picture = dir / "picture.jpg";
  if (!WriteCodecImage(picture.string(), kWidth, kHeight, pixels.data(), nullptr, 75, 0)) {
    state.SkipWithError("could not write the album's picture");
    return;
  }
  for (int p = 1; p <= n; ++p) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "Album_1_%04d", p);
    fs::copy_file(picture, folder / (std::string(stem) + ".jpg"));
    std::ofstream(folder / (std::string(stem) + ".txt")) << "Page " << p;
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir / "pages");
    state.ResumeTiming();
    cScrapbook album("Album_1");
    album.Load(folder.string(), folder.string());
    WebFamilyFacts family;
    family.number = 1;
    family.name = "Album";
    GatherWebAlbum(album, family.album);
    cWebExport web((dir / "Web Templates").string() + "/", (dir / "pages").string() + "/",
                   (dir / "content").string() + "/", 1);
    if (static_cast<int>(family.album.size()) != n || !web.WriteFamily(family, &kWords)) {
      state.SkipWithError(("the pages were not written: " + web.Error()).c_str());
      break;
    }
  }
  state.counters["per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AlbumFolderWebPages)->Arg(200)->Arg(3200)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

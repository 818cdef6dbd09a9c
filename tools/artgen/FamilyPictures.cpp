#include "tools/artgen/FamilyPictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "tools/artgen/ArtPicture.h"

namespace artgen {

namespace {

constexpr uint32_t kFamKey = 0xFF00FF;
constexpr uint32_t kFamNavy = 0x182860, kFamPanel = 0x2C468C, kFamPanelLight = 0x4668B4, kFamField = 0xECF0FA;
constexpr uint32_t kFamGold = 0xF0C828, kFamWhite = 0xFAFAFA, kFamDark = 0x10183C;
constexpr uint32_t kFamSkins[3] = {0xF6D6B8, 0xC89669, 0x784E30};
// A personality box without its point: pale, so the filled green and the
// dialog's blue both stand apart from it.
constexpr uint32_t kFamEmptyBox = 0xC8D2E6;

// A picture of whole colours, drawn with hard-edged shapes: rectangles are
// given by their corners (the second exclusive), discs and polygons by real
// coordinates, a pixel covered when its centre is inside.
struct FamCanvas {
  int32_t w, h;
  std::vector<uint32_t> px;
  FamCanvas(int32_t width, int32_t height, uint32_t colour = kFamKey)
      : w(width), h(height), px(static_cast<size_t>(width * height), colour) {}

  void Put(int32_t x, int32_t y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y * w + x)] = c;
  }
  uint32_t At(int32_t x, int32_t y) const { return px[static_cast<size_t>(y * w + x)]; }
  void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
    for (int32_t y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int32_t x = std::max(0, x0); x < std::min(w, x1); ++x) Put(x, y, c);
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, int32_t t = 1) {
    Rect(x0, y0, x1, y0 + t, c);
    Rect(x0, y1 - t, x1, y1, c);
    Rect(x0, y0, x0 + t, y1, c);
    Rect(x1 - t, y0, x1, y1, c);
  }
  void Disc(double cx, double cy, double r, uint32_t c) {
    for (int32_t y = static_cast<int32_t>(std::floor(cy - r)) - 1; y <= static_cast<int32_t>(std::ceil(cy + r)) + 1; ++y)
      for (int32_t x = static_cast<int32_t>(std::floor(cx - r)) - 1; x <= static_cast<int32_t>(std::ceil(cx + r)) + 1; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
  }
  // Even-odd spans through the pixel rows' centres, their ends rounded to
  // the nearest pixel (halves to even).
  void Poly(const std::vector<std::pair<double, double>>& pts, uint32_t c) {
    double top = 1e9, bottom = -1e9;
    for (const auto& p : pts) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    for (int32_t y = static_cast<int32_t>(std::floor(top)); y <= static_cast<int32_t>(bottom); ++y) {
      const double row = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < pts.size(); ++i) {
        const auto [xa, ya] = pts[i];
        const auto [xb, yb] = pts[(i + 1) % pts.size()];
        if ((ya <= row && row < yb) || (yb <= row && row < ya)) xs.push_back(xa + (row - ya) * (xb - xa) / (yb - ya));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2)
        for (int32_t x = static_cast<int32_t>(std::nearbyint(xs[i])); x < static_cast<int32_t>(std::nearbyint(xs[i + 1])); ++x)
          Put(x, y, c);
    }
  }
  // A round-ended stroke: discs of the thickness along it.
  void Line(double x0, double y0, double x1, double y1, uint32_t c, double t = 2) {
    const int32_t n = static_cast<int32_t>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int32_t i = 0; i <= n; ++i) Disc(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, t / 2, c);
  }
  void Blit(const FamCanvas& other, int32_t ox, int32_t oy) {
    for (int32_t y = 0; y < other.h; ++y)
      for (int32_t x = 0; x < other.w; ++x)
        if (other.At(x, y) != kFamKey) Put(ox + x, oy + y, other.At(x, y));
  }
  platform::Image ToImage() const {
    platform::Image image = MakePicture(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) PutPixel(image, x, y, At(x, y));
    return image;
  }
};

struct FamField {
  int32_t x0, y0, x1, y1;
  uint32_t colour;
};

// An 800 x 600 dialog: a framed panel, a title band and lighter wells.
FamCanvas FamBackground(const std::vector<FamField>& fields) {
  FamCanvas p(800, 600, kFamNavy);
  p.Rect(8, 8, 792, 592, kFamPanel);
  p.Frame(8, 8, 792, 592, kFamPanelLight, 3);
  p.Rect(8, 8, 792, 36, kFamDark);
  for (const FamField& f : fields) {
    p.Rect(f.x0, f.y0, f.x1, f.y1, f.colour);
    p.Frame(f.x0, f.y0, f.x1, f.y1, kFamPanelLight, 2);
  }
  return p;
}

using FamIcon = std::function<void(FamCanvas&, int32_t w, int32_t h, uint32_t ink)>;

// Four looks of a round button with the icon drawn on each.
FamCanvas FamStrip(int32_t size, const FamIcon& icon) {
  const std::pair<uint32_t, uint32_t> looks[4] = {
      {kFamPanelLight, kFamWhite}, {0x6E96E6, kFamWhite}, {kFamGold, kFamDark}, {0x5A6482, 0x9696A0}};
  FamCanvas p(4 * size, size);
  for (int32_t f = 0; f < 4; ++f) {
    FamCanvas cell(size, size);
    cell.Disc(size / 2.0, size / 2.0, size / 2.0 - 1, kFamDark);
    cell.Disc(size / 2.0, size / 2.0, size / 2.0 - 3, looks[f].first);
    icon(cell, size, size, looks[f].second);
    p.Blit(cell, f * size, 0);
  }
  return p;
}

void FamPerson(FamCanvas& p, double cx, double top, double scale, uint32_t ink) {
  p.Disc(cx, top + 5 * scale, 4.5 * scale, ink);
  p.Poly({{cx - 6 * scale, top + 11 * scale}, {cx + 6 * scale, top + 11 * scale}, {cx + 5 * scale, top + 25 * scale},
          {cx - 5 * scale, top + 25 * scale}},
         ink);
}

// The colour under the cell's centre, for the hollow of a ring.
uint32_t FamCentre(const FamCanvas& p, int32_t w, int32_t h) { return p.At(w / 2, h / 2); }

const std::map<int32_t, FamIcon>& FamIcons() {
  static const std::map<int32_t, FamIcon> icons = [] {
    std::map<int32_t, FamIcon> m;
    const auto swatch = [](uint32_t colour) {
      return [colour](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {
        p.Disc(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 7, ink);
        p.Disc(w / 2.0, h / 2.0, std::min(w, h) / 2.0 - 9, colour);
      };
    };
    const auto arrow = [](double d) {
      return [d](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {
        const double cx = w / 2.0, cy = h / 2.0;
        p.Poly({{cx - 6 * d, cy - 9}, {cx + 7 * d, cy}, {cx - 6 * d, cy + 9}}, ink);
      };
    };
    const auto cross = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {
      p.Line(w / 2.0 - 9, h / 2.0 - 9, w / 2.0 + 9, h / 2.0 + 9, ink, 5);
      p.Line(w / 2.0 - 9, h / 2.0 + 9, w / 2.0 + 9, h / 2.0 - 9, ink, 5);
    };
    m[5028] = [](FamCanvas& p, int32_t w, int32_t, uint32_t ink) { FamPerson(p, w / 2.0, 5, 1.15, ink); };  // adult
    m[5029] = [](FamCanvas& p, int32_t w, int32_t, uint32_t ink) { FamPerson(p, w / 2.0, 13, 0.8, ink); };  // child
    m[5035] = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {  // female
      p.Disc(w / 2.0, h / 2.0 - 5, 8, ink);
      p.Disc(w / 2.0, h / 2.0 - 5, 5, FamCentre(p, w, h));
      p.Line(w / 2.0, h / 2.0 + 3, w / 2.0, h / 2.0 + 14, ink);
      p.Line(w / 2.0 - 5, h / 2.0 + 9, w / 2.0 + 5, h / 2.0 + 9, ink);
    };
    m[5036] = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {  // male
      p.Disc(w / 2.0 - 3, h / 2.0 + 3, 8, ink);
      p.Disc(w / 2.0 - 3, h / 2.0 + 3, 5, FamCentre(p, w, h));
      p.Line(w / 2.0 + 3, h / 2.0 - 3, w / 2.0 + 11, h / 2.0 - 11, ink);
      p.Line(w / 2.0 + 4, h / 2.0 - 11, w / 2.0 + 11, h / 2.0 - 11, ink);
      p.Line(w / 2.0 + 11, h / 2.0 - 11, w / 2.0 + 11, h / 2.0 - 4, ink);
    };
    m[5037] = swatch(kFamSkins[2]);
    m[5038] = swatch(kFamSkins[1]);
    m[5039] = swatch(kFamSkins[0]);
    m[5030] = arrow(-1);
    m[5032] = arrow(1);
    m[5023] = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {  // plus
      p.Rect(w / 2 - 3, h / 2 - 11, w / 2 + 3, h / 2 + 11, ink);
      p.Rect(w / 2 - 11, h / 2 - 3, w / 2 + 11, h / 2 + 3, ink);
    };
    m[5024] = cross;
    m[5105] = cross;
    m[5025] = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {  // pencil
      p.Line(w / 2.0 - 8, h / 2.0 + 8, w / 2.0 + 8, h / 2.0 - 8, ink, 6);
      p.Poly({{w / 2.0 - 12, h / 2.0 + 12}, {w / 2.0 - 10, h / 2.0 + 4}, {w / 2.0 - 4, h / 2.0 + 10}}, ink);
    };
    m[5103] = [](FamCanvas& p, int32_t w, int32_t, uint32_t ink) {  // family
      FamPerson(p, w / 2.0 - 7, 8, 0.9, ink);
      FamPerson(p, w / 2.0 + 8, 14, 0.7, ink);
    };
    m[5106] = [](FamCanvas& p, int32_t w, int32_t h, uint32_t ink) {  // house
      p.Poly({{w / 2.0 - 12, h / 2.0}, {w / 2.0, h / 2.0 - 12}, {w / 2.0 + 12, h / 2.0}}, ink);
      p.Rect(static_cast<int32_t>(w / 2.0 - 9), h / 2, static_cast<int32_t>(w / 2.0 + 9), static_cast<int32_t>(h / 2.0 + 11), ink);
    };
    return m;
  }();
  return icons;
}

// Three rows: normal, pointer over, selected; eight portrait wells each.
// The family's name is written at the row's top left, over the frame's top
// edge: the edge leaves a gap for it there, as a label in a border.
FamCanvas FamRowPicture() {
  constexpr int32_t kNameGapLeft = 12, kNameGapRight = 106;
  // The chosen row is a deep gold in a bright gold frame: the name, worth
  // and friends are written in white over it.
  const std::pair<uint32_t, uint32_t> looks[3] = {{kFamPanelLight, kFamDark}, {0x6088D6, kFamDark}, {0x8C6408, kFamGold}};
  FamCanvas p(700, 225);
  for (int32_t r = 0; r < 3; ++r) {
    const int32_t y = r * 75;
    p.Rect(0, y + 2, 700, y + 73, looks[r].first);
    p.Frame(0, y + 2, 700, y + 73, looks[r].second, 2);
    p.Rect(kNameGapLeft, y + 2, kNameGapRight, y + 4, looks[r].first);
    for (int32_t k = 0; k < 8; ++k) p.Rect(110 + 48 * k, y + 14, 155 + 48 * k, y + 59, kFamDark);
  }
  return p;
}

FamCanvas FamBar(int32_t w, int32_t h, uint32_t colour) {
  FamCanvas p(w, h, colour);
  p.Frame(0, 0, w, h, kFamDark);
  for (int32_t x = 6; x < w; x += 6) p.Rect(x, 1, x + 1, h - 1, kFamDark);
  return p;
}

FamCanvas FamPanel() {
  FamCanvas p(30, 30, 0xFCF4D2);
  p.Frame(0, 0, 30, 30, 0x96783C, 2);
  return p;
}

// A five-pointed star.
FamCanvas FamShiftMark() {
  FamCanvas p(24, 24);
  std::vector<std::pair<double, double>> pts;
  for (int32_t i = 0; i < 10; ++i) {
    const double r = i % 2 == 0 ? 11 : 5, a = M_PI / 2 + i * M_PI / 5;
    pts.emplace_back(12 + r * std::cos(a), 12 - r * std::sin(a));
  }
  p.Poly(pts, kFamGold);
  return p;
}

// A head and shoulders in one colour: the portraits' stand-in where no
// person's own face could be drawn.
void FamSilhouette(FamCanvas& p, int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t ink) {
  const double cx = x0 + w / 2.0, r = std::min(w, h) * 0.24;
  p.Disc(cx, y0 + h * 0.40, r, ink);
  p.Poly({{cx - w * 0.42, y0 + static_cast<double>(h)}, {cx - w * 0.30, y0 + h * 0.72}, {cx + w * 0.30, y0 + h * 0.72},
          {cx + w * 0.42, y0 + static_cast<double>(h)}},
         ink);
}

constexpr uint32_t kFamShade = 0x8C96B4;
constexpr int32_t kFamFaceW = 35, kFamFaceH = 41, kFamCell = 45;

// The face buttons' frame: four 45 x 45 cells (normal, pointer over,
// selected, disabled), each a plaque round the 35 x 41 face at (5, 2).
FamCanvas FamFaceFrame() {
  const uint32_t looks[4] = {kFamPanelLight, 0x6E96E6, kFamGold, 0x5A6482};
  FamCanvas p(4 * kFamCell, kFamCell);
  for (int32_t c = 0; c < 4; ++c) {
    const int32_t x = c * kFamCell;
    p.Rect(x + 3, 0, x + 42, kFamCell, looks[c]);
    p.Frame(x + 3, 0, x + 42, kFamCell, kFamDark);
    p.Rect(x + 5, 2, x + 5 + kFamFaceW, 2 + kFamFaceH, kFamDark);
  }
  return p;
}

// The face sheet of nobody: the frame three times down, a silhouette in
// every window.
FamCanvas FamFaceSheetFallback() {
  const FamCanvas frame = FamFaceFrame();
  FamCanvas p(4 * kFamCell, 3 * kFamCell);
  for (int32_t r = 0; r < 3; ++r) {
    p.Blit(frame, 0, r * kFamCell);
    for (int32_t c = 0; c < 4; ++c) FamSilhouette(p, 5 + c * kFamCell, 2 + r * kFamCell, kFamFaceW, kFamFaceH, kFamShade);
  }
  return p;
}

// The thumbnail's frame: a one-pixel border round the head.
FamCanvas FamThumbnailFrame(bool withSilhouette) {
  FamCanvas p(34, 42, kFamDark);
  p.Frame(0, 0, 34, 42, kFamGold);
  if (withSilhouette) FamSilhouette(p, 1, 1, 32, 40, kFamShade);
  return p;
}

// Five heads on the relationship colours, from enemy to friend.
FamCanvas FamRelationshipFallback() {
  const uint32_t colours[5] = {0xD10000, 0x882E2F, 0x405D5F, 0x20934C, 0x00CA39};
  FamCanvas p(200, 40);
  for (int32_t i = 0; i < 5; ++i) {
    p.Rect(i * 40, 0, i * 40 + 40, 40, colours[i]);
    FamSilhouette(p, i * 40 + 2, 2, 36, 38, kFamShade);
  }
  return p;
}

// The web pages' frame: the interface blue (its first pixel is the head's
// background), a thin gold line round the head at (5, 2) and a plate below.
FamCanvas FamWebFrame() {
  FamCanvas p(45, 51, 0x000052);
  p.Frame(3, 0, 42, 45, kFamGold);
  p.Rect(3, 46, 42, 50, kFamGold);
  return p;
}

FamCanvas FamDraw(int32_t id) {
  switch (id) {
    case 107: return FamFaceSheetFallback();
    case 108: return FamThumbnailFrame(false);
    case 1049: return FamRelationshipFallback();
    case 1050: return FamThumbnailFrame(true);
    case 4600: return FamFaceFrame();
    case 4602: return FamWebFrame();
    case 5042: {  // the character dialog
      FamCanvas p = FamBackground({{275, 52, 530, 77, kFamField}, {22, 425, 783, 521, kFamField},
                                   {580, 130, 760, 380, kFamNavy}, {110, 335, 275, 362, kFamDark},
                                   {380, 90, 560, 330, kFamPanelLight}});
      // Under each personality bar its ten empty boxes, which the bar
      // fills from the left: what a trait can take shows before any point.
      for (int32_t row = 0; row < 5; ++row) p.Blit(FamBar(60, 12, kFamEmptyBox), 228, 131 + 32 * row);
      return p;
    }
    case 5022:  // the family dialog
      return FamBackground({{274, 50, 529, 75, kFamField}, {100, 110, 570, 500, kFamPanelLight}});
    case 5041:  // the family bin
      return FamBackground({{36, 70, 790, 530, kFamPanelLight}});
    case 5019: return FamRowPicture();
    case 5021: return FamShiftMark();
    case 5203: return FamBar(150, 12, kFamGold);
    case 5040: return FamBar(60, 12, 0x5AC85A);
    case 5300: return FamPanel();
    default: return FamStrip(id == 5030 || id == 5032 ? 34 : 44, FamIcons().at(id));
  }
}

}  // namespace

std::vector<int32_t> FamilyPictureIds() {
  std::vector<int32_t> ids = {107, 108, 1049, 1050, 4600, 4602, 5042, 5022, 5041, 5019, 5021, 5203, 5040, 5300};
  for (const auto& [id, icon] : FamIcons()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

platform::Image DrawFamilyPicture(int32_t id) { return FamDraw(id).ToImage(); }

bool WriteFamilyPictures(const std::string& folder, std::string& error) {
  std::filesystem::create_directories(folder);
  for (const int32_t id : FamilyPictureIds())
    if (!platform::WritePngFile(folder + "/" + std::to_string(id) + ".png", DrawFamilyPicture(id), &error)) return false;
  return true;
}

platform::Image FamilySheet() {
  constexpr int32_t kGap = 4, kSheetWidth = 760;
  std::vector<platform::Image> shown;
  for (const int32_t id : FamilyPictureIds()) {
    const platform::Image full = DrawFamilyPicture(id);
    shown.push_back(ShrinkByStep(full, full.width >= 800 ? 4 : 1));
  }
  return ShelfSheet(shown, kSheetWidth, kGap);
}

}  // namespace artgen

/*
 * Answers font requests by choosing a file, building a font object for it and, when the file does
 * not read, filling the font with substitute letters. GetFont is the centre: it searches the
 * shared list, settles the language, has FontFileName name the file, then loads the font or hands
 * it to StandIn. Only requests for language 0 use the shared list, which keeps one reference of
 * its own beside those of the callers. GetFont and ReleaseFont have to agree on that count, or a
 * font is freed too early or never.
 */
#include "ui/graphics/cGZFontSys.h"

#include <algorithm>

#include "framework/cGZFrameWork.h"
#include "framework/cGZFrameWorkNeighbours.h"
#include "framework/cRZLanguageManager.h"
#include "gamedata/UIStrings.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "ui/graphics/FallbackFont.h"
#include "ui/graphics/cGZDBFontKorean.h"
#include "ui/graphics/cGZDBFontThai.h"
#include "ui/graphics/cGZFont.h"

namespace {

// Faces are numbered 0 to 5. Init names only 0 to 4, so face 5 answers "arial" until SetFaceName
// gives it a name.
constexpr int32_t kFaceCount = 6;
constexpr uint32_t kRussian = 13, kPolish = 16;

uint32_t FrameworkLanguage() {
    cGZFrameWork* framework = RZGetFramework();
    cIGZLanguageManager* languages = framework ? framework->GetLanguageManager() : nullptr;
    return languages ? languages->GetCurrentLanguage() : 1;
}

}  // namespace

// Calling an empty function would throw in Language, so the framework's answer takes its place
// here.
cGZFontSys::cGZFontSys(std::function<uint32_t()> currentLanguage)
    : mCurrentLanguage(currentLanguage ? std::move(currentLanguage) : FrameworkLanguage) {}

cGZFontSys::~cGZFontSys() { Shutdown(); }

// The count starts at 0, so an owner calls AddRef before its first Release; a Release at 0 deletes
// nothing. After the delete the member is gone with the object, hence the literal 0.
uint32_t cGZFontSys::Release() {
    if (mRefCount > 0 && --mRefCount == 0) {
        delete this;
        return 0;
    }
    return mRefCount;
}

// A repeated call returns early and so keeps names given through SetFaceName since. After a
// Shutdown the next Init writes the first five again.
bool cGZFontSys::Init() {
    if (mInitialised) return true;
    mFaces[0] = "Times New Roman";
    mFaces[1] = "Comic Sans MS";
    mFaces[2] = "Courier New";
    mFaces[3] = "Lucida Console";
    mFaces[4] = "Wingdings";
    mInitialised = true;
    return true;
}

// Gives back only the list's reference of each font; references that callers took through GetFont
// stay theirs to release.
bool cGZFontSys::Shutdown() {
    for (cIGZFont* font : mFonts) font->Release();
    mFonts.clear();
    mGlyphSets.Free();
    mInitialised = false;
    return true;
}

uint32_t cGZFontSys::Language(uint32_t requested) const { return requested ? requested : mCurrentLanguage(); }

// The folder is put in front as it stands, so it must end in a separator. Bold is the only flag
// that reaches the name: size 9, bold, language 16 gives the folder followed by
// Polish/VariableSans_09_B.ffn.
cRZString cGZFontSys::FontFileName(int32_t size, uint32_t flags, uint32_t language) const {
    cRZString name = mFolder;
    switch (language) {
        // Sizes up to 15 take the 12 file and larger ones the 16 file, the same split as for
        // language 20. Languages 17 to 19 have one file whatever the size.
        case 15: return name + (size < 16 ? "FONT12J.FON" : "FONT16J.FON");
        case 17: return name + "font16gb.fon";
        case 18: return name + "font16b5.fon";
        case 19: return name + "font20th.fon";
        case 20: return name + (size > 15 ? "FONT16K.FON" : "FONT12K.FON");
        case kRussian: name += "Russian/"; break;
        case kPolish: name += "Polish/"; break;
        default: break;
    }
    cRZString file;
    file.Sprintf("VariableSans_%02d%s.ffn", size, (flags & kFlagBold) ? "_B" : "");
    return name + file;
}

cIGZFont* cGZFontSys::GetFont(const FontRequest& request) {
    // A hit adds a reference for the new caller. A request that names its language skips the list,
    // even if it names the current one, and gets a font of its own.
    if (request.language == 0) {
        for (cIGZFont* font : mFonts)
            if (font->GetFace() == request.face && font->GetSize() == request.size &&
                font->GetFlags() == request.flags) {
                font->AddRef();
                return font;
            }
    }
    const uint32_t language = Language(static_cast<uint32_t>(request.language));
    const cRZString path = FontFileName(request.size, request.flags, language);
    cIGZFont* font = nullptr;
    if (!DBGlyphSet::SetsOfLanguage(language).empty()) {
        // These fonts draw from the language's glyph sets, loaded once; the
        // file name only serves as the font's path. They start at size 12.
        mGlyphSets.LoadLanguage(mFolder.c_str(), language);
        auto set = mGlyphSets.ForFont(language, 12);
        if (language == 19) font = new cGZDBFontThai(path, std::move(set));
        else font = new cGZDBFontKorean(path, language, std::move(set));
    } else {
        font = new cGZFont(path, request.size, request.flags);
    }
    font->SetColor(0xFFFF);
    if (!font->Load() && !StandIn(font, request, language)) {
        delete font;
        return nullptr;
    }
    font->AddRef();
    if (request.language == 0) {
        font->AddRef();  // the list's own reference
        mFonts.push_back(font);
    }
    // Shadow is set on the font itself, as it plays no part in the file name.
    if (request.flags & kFlagShadow) font->SetFlag(cIGZFont::kFlagShadow, true);
    return font;
}

bool cGZFontSys::AnyFontFile() const {
    return !platform::ListDirectory(platform::ResolvePath(mFolder.c_str()), "*.ffn").empty();
}

bool cGZFontSys::StandIn(cIGZFont* font, const FontRequest& request, uint32_t language) {
    // The letters go in through cGZFont's Build, so for any other kind of font the failed load
    // stands and GetFont returns null.
    auto* own = dynamic_cast<cGZFont*>(font);
    if (own == nullptr) return false;
    cRZString path;
    own->GetPath(path);
    // A size the game never shipped gives nothing, as before: a file that is
    // there and does not read is damage, and so is a missing one whose other
    // weight is there, or any file of a folder left without a font.
    const cRZString sibling = FontFileName(request.size, request.flags ^ kFlagBold, language);
    const bool shipped = platform::FileExists(platform::ResolvePath(path.c_str())) ||
                         !platform::NotAFileKind(platform::ResolvePath(path.c_str())).empty() ||
                         platform::FileExists(platform::ResolvePath(sibling.c_str())) || !AnyFontFile();
    // For example, size 13 with neither weight on disk, while the folder holds other .ffn files,
    // ends here and the caller gets null.
    if (!shipped) return false;
    // A language's own font gives way to the English one of its size, then
    // to the letters the program carries; the file is told once, by name.
    const cRZString english = FontFileName(request.size, request.flags, 1);
    bool drawn = false;
    // When the request already named the English file, that file has just failed to load, so
    // reading it again is skipped.
    if (english != path) {
        std::vector<cGZFont::GlyphImage> images;
        std::vector<uint32_t> palette;
        drawn = cGZFont::ReadFontFile(english, images, palette) && own->Build(images, palette);
    }
    if (!drawn) {
        const platform::FfnFile letters = font_drawing::FallbackFontImages(request.size, (request.flags & kFlagBold) != 0);
        drawn = own->Build(letters.images, letters.palette);
    }
    // Three cases: a file is there but unreadable, nothing is there, or something other than a
    // file has the name.
    const std::string what = platform::FileExists(platform::ResolvePath(path.c_str())) ? "it does not read as a font"
                             : platform::NotAFileKind(platform::ResolvePath(path.c_str())).empty()
                                 ? "it is missing"
                                 : "it is " + platform::NotAFileKind(platform::ResolvePath(path.c_str())) + ", not a font";
    if (drawn)
        tova::NoteUIFileDamage(platform::ResolvePath(path.c_str()),
                               what + (language == 1 || english == path ? ": its words are drawn in the game's own letters"
                                                                        : ": its words are drawn in the English font"));
    return drawn;
}

// With two callers the count is 3: the first release leaves 2, the second leaves 1, which is the
// list's own, and the font goes. The result is 0 in each case, so it does not tell whether the
// font was listed.
int32_t cGZFontSys::ReleaseFont(cIGZFont* font) {
    const auto found = std::find(mFonts.begin(), mFonts.end(), font);
    if (found == mFonts.end()) return 0;
    // The list holds one reference of its own: the last caller's release
    // takes the font off the list and frees it.
    if (font->Release() == 1) {
        mFonts.erase(found);
        font->Release();
    }
    return 0;
}

bool cGZFontSys::SetFaceName(int32_t index, const cRZString& name) {
    if (index < 0 || index >= kFaceCount) return false;
    mFaces[index] = name;
    return true;
}

// The name is written on failure too, so a caller may use it without checking the result. Looking
// up with find keeps an unknown index from adding an entry.
bool cGZFontSys::GetFaceName(int32_t index, cRZString& name) const {
    const auto found = mFaces.find(index);
    if (found == mFaces.end()) {
        name = "arial";
        return false;
    }
    name = found->second;
    return true;
}

// Reads the whole provider table, changes one entry and writes it back, so the providers of the
// other services stay as they were.
void cGZFontSys::RegisterProvider() {
    cGZFrameWorkProviders providers = RZGetFrameWorkProviders();
    providers.createFontSystem = []() -> cIGZSystemService* { return new cGZFontSys; };
    RZSetFrameWorkProviders(providers);
}

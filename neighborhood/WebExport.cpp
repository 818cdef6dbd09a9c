/*
 * Fills HTML templates with the facts of a family or a neighbourhood and saves them as web pages.
 * WriteFamily makes a value list in step with FamilyWebTokenNames, runs the templates, draws
 * pictures through the drawers it was given and ends with the scrambled content file.
 * WriteNeighborhood works likewise from a shorter list and repeats marked blocks once per family.
 * One value list is shared by the templates of an export, so page-specific slots are cleared after
 * use. A page that cannot be written stops the export with mError set, while a failed copy or
 * picture does not.
 */
#include "neighborhood/WebExport.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "neighborhood/FamilyOperations.h"
#include "neighborhood/WebTokens.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace {

// The order is fixed: FamilyWebTokenValues fills a member's slots by these positions, from 0 for
// the name to 21 for the zodiac.
const char* const kWebMemberSuffixes[kWebMemberTokenCount] = {
    "_name^^^^",
    "_number^^^^",
    "_gender^^^^",
    "_kidadult^^^^",
    "_career^^^^",
    "_job^^^^",
    "_performance^^^^",
    "_salary^^^^",
    "_description^^^^",
    "_guid^^^^",
    "_personality_neat^^^^",
    "_personality_outgoing^^^^",
    "_personality_active^^^^",
    "_personality_playful^^^^",
    "_personality_nice^^^^",
    "_skill_cooking^^^^",
    "_skill_mechanical^^^^",
    "_skill_charisma^^^^",
    "_skill_body^^^^",
    "_skill_logic^^^^",
    "_skill_creativity^^^^",
    "_zodiac^^^^",
};

// The order matches the entries of a member's body array, which ContentText reads with the same
// index.
const char* const kWebBodySections[kWebBodySectionCount] = {
    "skin_tex", "skin_model", "head_tex", "head_model",
    "hand_open_left_tex", "hand_open_left_model", "hand_open_right_tex", "hand_open_right_model",
};

constexpr size_t kWebLongestCaption = 5119;
constexpr size_t kWebMostMembers = 8;
constexpr int32_t kWebLastLotFolder = 10;

std::string WebExportNumber(int32_t n) { return std::to_string(n); }

std::string WebExportLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The last dot decides and case is ignored, so "a.b.HTM" is a page while a name without a dot is
// not.
bool WebExportIsPage(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = WebExportLower(name.substr(dot + 1));
    return extension == "htm" || extension == "html";
}

// A plain subfolder such as "StockGFX" has no dot in its name and is passed over, so copying does
// not go down into it.
bool WebExportFileEntry(const platform::DirectoryEntry& e) {
    // A folder by a file's name stands in that file's place: copying or
    // reading it tells what it is.
    return !e.isDirectory || e.name.find('.') != std::string::npos;
}

bool WebExportReadFile(const std::string& path, std::string& bytes) {
    return platform::ReadWholeFile(path, bytes);
}

// The trailing slashes go first, or the part after the last slash would be empty: "a/b/" gives
// "b".
std::string WebExportFolderName(const std::string& folder) {
    std::string name = folder;
    while (!name.empty() && name.back() == '/') name.pop_back();
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void WebExportSetCaption(std::vector<std::string>& values, const std::string& description) {
    // The description's first 5120 characters; the page text never longer
    // than 5119 once line feeds are "<br>" and characters are escaped.
    std::string caption = HtmlCaption(description.substr(0, 5120));
    if (caption.size() > kWebLongestCaption) {
        // The cut can fall anywhere. A text then ending in "&am" has no ";" after its last "&", so
        // it is shortened to just before that "&" and the page shows no broken reference.
        caption.resize(kWebLongestCaption);
        // Never end inside a character reference or a "<br>".
        const size_t open = caption.find_last_of("&<");
        if (open != std::string::npos && caption.find_first_of(";>", open) == std::string::npos) caption.resize(open);
    }
    values[kWebTokenCaption] = caption;
}

// The page without the lines that link one of the targets.
std::string WebExportWithoutLinksTo(const std::string& page, const std::vector<std::string>& targets) {
    // With nothing to leave out the page is returned as it is, without being split into lines.
    if (targets.empty()) return page;
    std::string kept;
    for (size_t at = 0; at < page.size();) {
        size_t end = page.find('\n', at);
        // The line feed belongs to its line, so kept lines join up again unchanged; a last line
        // without one runs to the end of the page.
        end = end == std::string::npos ? page.size() : end + 1;
        const std::string line = page.substr(at, end - at);
        // The target must fill the whole quoted attribute: "familymember1.html" does not match a
        // link to "sub/familymember1.html". The whole line goes, so whatever else a template puts
        // on that line goes too.
        const bool links = std::any_of(targets.begin(), targets.end(), [&line](const std::string& target) {
            return line.find("href=\"" + target + "\"") != std::string::npos ||
                   line.find("src=\"" + target + "\"") != std::string::npos;
        });
        if (!links) kept += line;
        at = end;
    }
    return kept;
}

// A neighbourhood template line may start with one of these marks: the
// line is kept only for a family the mark fits, so the template can say
// "1 member" and "3 members", "lot 5" and "no lot" each rightly.
bool WebExportLineFits(const std::string& line, const WebFamilyEntry& family) {
    struct Mark {
        const char* text;
        bool fits;
    };
    // A family of 0 members counts as "many", and a lot of 0 or less as unhoused, so exactly one
    // mark of each pair fits.
    const Mark marks[] = {{"<!--one member-->", family.members == 1},
                          {"<!--many members-->", family.members != 1},
                          {"<!--housed-->", family.lot > 0},
                          {"<!--unhoused-->", family.lot <= 0}};
    // Indentation before a mark is skipped. An empty or blank line gives npos, carries no mark and
    // is kept.
    const size_t start = line.find_first_not_of(" \t");
    for (const Mark& m : marks)
        if (start != std::string::npos && line.compare(start, std::strlen(m.text), m.text) == 0) return m.fits;
    return true;
}

// The block's lines that fit the family.
std::string WebExportFittingLines(const std::string& block, const WebFamilyEntry& family) {
    std::string kept;
    // Lines are cut with their line feeds as in WebExportWithoutLinksTo. The mark stays in a kept
    // line, where a browser treats it as an HTML comment.
    for (size_t at = 0; at < block.size();) {
        size_t end = block.find('\n', at);
        end = end == std::string::npos ? block.size() : end + 1;
        const std::string line = block.substr(at, end - at);
        if (WebExportLineFits(line, family)) kept += line;
        at = end;
    }
    return kept;
}

}  // namespace

// A name's position is the index of its value in FamilyWebTokenValues, so the two must change
// together. The list is built once and returned by reference; FilledText recognises it by its
// address, so callers must pass this object and not a copy.
const std::vector<std::string>& FamilyWebTokenNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out = {
            "^^^^tova_house_value^^^^",
            "^^^^tova_house_address^^^^",
            "^^^^tova_house_lotsize^^^^",
            "^^^^tova_house_squarefeet^^^^",
            "^^^^tova_house_numbathrooms^^^^",
            "^^^^tova_house_numbedrooms^^^^",
            "^^^^tova_house_numfloors^^^^",
            "^^^^tova_house_ratings_size^^^^",
            "^^^^tova_house_ratings_furnishings^^^^",
            "^^^^tova_house_ratings_yard^^^^",
            "^^^^tova_house_ratings_upkeep^^^^",
            "^^^^tova_house_ratings_layout^^^^",
            "^^^^tova_family_cashbalance^^^^",
            "^^^^tova_family_daysexist^^^^",
            "^^^^tova_family_nummembers^^^^",
            "^^^^tova_family_numfriends^^^^",
            "^^^^tova_family_name^^^^",
            "^^^^tova_web_character_set^^^^",
            "^^^^tova_web_language_code^^^^",
            "^^^^tova_scrapbookX_caption^^^^",
            "^^^^tova_scrapbookX_snapshot^^^^",
            "^^^^tova_scrapbook_numpages^^^^",
            "^^^^tova_scrapbook_currpagenum^^^^",
            "^^^^tova_scrapbook_prevpage^^^^",
            "^^^^tova_scrapbook_nextpage^^^^",
        };
        // Each member adds 22 names after the first 25, so member 3's gender stands at 25 + 2 * 22
        // + 2 = 71.
        for (int n = 1; n <= 8; ++n)
            for (const char* suffix : kWebMemberSuffixes)
                out.push_back("^^^^tova_familymember" + std::to_string(n) + suffix);
        return out;
    }();
    return names;
}

// Slots 1 to 6 describe one family and are set by WebExportSetFamilyEntry; the others hold for the
// whole export.
const std::vector<std::string>& NeighborhoodWebTokenNames() {
    static const std::vector<std::string> names = {
        "^^^^tova_neighborhood_numfamilies^^^^",
        "^^^^tova_neighborhood_familyX_id^^^^",
        "^^^^tova_neighborhood_familyX_targetURL^^^^",
        "^^^^tova_neighborhood_familyX_lot^^^^",
        "^^^^tova_neighborhood_familyX_name^^^^",
        "^^^^tova_neighborhood_familyX_name_nospaces^^^^",
        "^^^^tova_neighborhood_familyX_nummembers^^^^",
        "^^^^tova_web_character_set^^^^",
        "^^^^tova_web_language_code^^^^",
    };
    return names;
}

// Returns raw text, as escaping is left to FilledText and ContentText also needs the plain values.
// The scrapbook slots, except the page count, stay empty until WriteFamilyTemplate fills them for
// each album page.
std::vector<std::string> FamilyWebTokenValues(const WebFamilyFacts& family, const WebWords& words, int32_t language) {
    std::vector<std::string> v(kWebFamilyTokenCount);
    const WebHouseFacts& h = family.house;
    if (family.lot > 0) {
        v[0] = WebExportNumber(family.houseValue);
        v[1] = WebExportNumber(family.lot);
        v[2] = words[h.lotSizeClass == 0 ? kWebWordLotSmall : h.lotSizeClass == 1 ? kWebWordLotMedium : kWebWordLotLarge];
        v[3] = WebExportNumber(WebFloorArea(h.area, language));
        v[4] = WebExportNumber(h.bathrooms);
        v[5] = WebExportNumber(h.bedrooms);
        v[6] = h.secondFloor ? "2" : "1";
        v[7] = WebExportNumber(h.size);
        v[8] = WebExportNumber(h.furnishings);
        v[9] = WebExportNumber(h.yard);
        v[10] = WebExportNumber(h.upkeep);
        v[11] = WebExportNumber(h.layout);
    } else {
        // Without a house the numbers read "0", but the lot size is a word, so slot 2 is left
        // empty.
        for (size_t i = 0; i < 12; ++i) v[i] = i == 2 ? "" : "0";
    }
    v[12] = WebExportNumber(family.funds);
    v[13] = WebExportNumber(family.days);
    v[14] = WebExportNumber(static_cast<int32_t>(family.members.size()));
    v[15] = WebExportNumber(family.friends);
    v[16] = family.name;
    const WebLanguage& lang = WebLanguageFor(language);
    v[17] = lang.characterSet;
    v[18] = lang.code;
    v[kWebTokenPageCount] = WebExportNumber(static_cast<int32_t>(family.album.size()));
    // There are token names for 8 members only, so further ones get no slots; slots of missing
    // members stay empty.
    for (size_t p = 0; p < family.members.size() && p < 8; ++p) {
        const WebMemberFacts& m = family.members[p];
        std::string* e = &v[kWebFirstMemberToken + p * kWebMemberTokenCount];
        e[0] = m.name;
        e[1] = WebExportNumber(static_cast<int32_t>(p + 1));
        e[2] = words[m.female ? kWebWordFemale : kWebWordMale];
        e[3] = words[m.child ? kWebWordChild : kWebWordAdult];
        // A child has no career: the school word stands for both career and job, and the school
        // grade takes the place of the performance number.
        if (m.child) {
            e[4] = e[5] = words[kWebWordSchool];
            e[6] = m.schoolGrade;
        } else {
            e[4] = m.career.empty() ? words[kWebWordNoCareer] : m.career;
            e[5] = m.job.empty() ? words[kWebWordNoCareer] : m.job;
            e[6] = WebExportNumber(m.performance);
        }
        e[7] = WebExportNumber(m.salary);
        e[8] = m.description;
        e[9] = WebExportNumber(m.guid);
        // Slots 10 to 20 are the five personality and six skill tokens, so the traits must come in
        // that order. Whole division drops the rest: 750 is shown as 7 and 999 as 9.
        for (size_t t = 0; t < m.traits.size(); ++t) e[10 + t] = WebExportNumber(m.traits[t] / 100);
        e[21] = m.zodiac;
    }
    return v;
}

std::vector<std::string> NeighborhoodWebTokenValues(size_t familyCount, int32_t language) {
    std::vector<std::string> v(kWebNeighborhoodTokenCount);
    v[0] = WebExportNumber(static_cast<int32_t>(familyCount));
    const WebLanguage& lang = WebLanguageFor(language);
    v[7] = lang.characterSet;
    v[8] = lang.code;
    return v;
}

// Spaces become underscores, and a name with nothing left becomes "_", so folder and file names
// built on it are never empty.
std::string WebNameStem(const std::string& name) {
    std::string out = SanitizeFileStem(name);
    for (char& c : out)
        if (c == ' ') c = '_';
    return out.empty() ? std::string("_") : out;
}

std::string WebUrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // A plain char may be negative, which std::isalnum does not allow and which would spoil
        // the index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // Works byte by byte: a space (0x20) becomes "%20", and a character stored in several
            // bytes becomes several such groups.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

cWebExport::cWebExport(std::string templatesFolder, std::string pagesFolder, std::string contentFolder,
                       int32_t language)
    : mTemplates(std::move(templatesFolder)), mPages(std::move(pagesFolder)), mContent(std::move(contentFolder)),
      mLanguage(language) {
    // Later code joins paths by plain concatenation and needs the slash. An empty folder stays
    // empty, since "/" alone would name the root.
    for (std::string* folder : {&mTemplates, &mPages, &mContent})
        if (!folder->empty() && folder->back() != '/') *folder += '/';
}

// Gives false so that a caller can store the reason and leave in one statement.
bool cWebExport::Fail(const std::string& why) {
    mError = why;
    return false;
}

// A family "A B" on lot 5 gets "A_B_5_Vux_Lane/", and an unhoused one "A_B/".
// WebExportSetFamilyEntry builds the same name for the target URL, so a change here must be made
// there too.
std::string cWebExport::FamilyFolder(const WebFamilyFacts& family) const {
    const std::string stem = WebNameStem(family.name);
    if (family.lot > 0) return mPages + stem + "_" + WebExportNumber(family.lot) + "_Vux_Lane/";
    return mPages + stem + "/";
}

std::string cWebExport::LotTemplateFolder(int32_t lot) const {
    std::string folder = mTemplates + WebLanguageFor(mLanguage).folder;
    // Lots 0 to 10 have template folders of their own, where 0 serves unhoused families; another
    // number uses the language's folder itself.
    if (lot >= 0 && lot <= kWebLastLotFolder) folder += WebExportNumber(lot) + "_Vux_Lane/";
    return folder;
}

bool cWebExport::CopyInto(const std::string& from, const std::string& to) {
    // A read-only file left in the target's place would refuse the copy, so the mark is taken off
    // first.
    if (platform::FileExists(to)) platform::SetReadOnly(to, false);
    if (!platform::CopyFile(from, to, false)) return false;
    // mWritten lists what was really put on disk, so a failed copy is not entered. The callers
    // here ignore the result and carry on.
    mWritten.push_back(to);
    return true;
}

// Both paths must end in a slash, as entry names are added directly.
void cWebExport::CopyFolder(const std::string& from, const std::string& to) {
    platform::CreateDirectories(to);
    // A picture that cannot be copied is left out; the pages still link it.
    for (const platform::DirectoryEntry& e : platform::ListDirectory(from))
        if (WebExportFileEntry(e)) CopyInto(from + e.name, to + e.name);
}

// The values come by copy, so escaping them leaves the caller's list plain for the next page;
// escaping the shared list would turn "&" into "&amp;" and then "&amp;amp;". The caption was
// already escaped by WebExportSetCaption.
std::string cWebExport::FilledText(const std::string& text, const std::vector<std::string>& names,
                                   std::vector<std::string> values, int32_t x) {
    // Values are made safe here so the caption may keep its "<br>".
    for (size_t i = 0; i < values.size(); ++i)
        if (!(&names == &FamilyWebTokenNames() && i == kWebTokenCaption)) values[i] = EscapeHtml(values[i]);
    return ReplaceWebTokens(text, names, values, x, false);
}

bool cWebExport::WritePage(const std::string& templatePath, const std::string& outPath,
                           const std::vector<std::string>& names, std::vector<std::string> values, int32_t x,
                           const std::vector<std::string>& unwritten) {
    std::string text;
    if (!WebExportReadFile(templatePath, text)) return Fail("cannot read " + templatePath);
    return WritePageText(outPath, FilledText(text, names, std::move(values), x), unwritten);
}

bool cWebExport::WritePageText(const std::string& outPath, const std::string& filled,
                               const std::vector<std::string>& unwritten) {
    if (platform::FileExists(outPath)) platform::SetReadOnly(outPath, false);
    std::string error;
    // Links are dropped after the tokens are filled, because the targets are finished names such
    // as "familymember3.html".
    const std::string page = WebExportWithoutLinksTo(filled, unwritten);
    if (!platform::SaveFileAtomically(outPath, page, &error)) {
        // An empty sentence means the path is not blocked by something other than a file, and the
        // general message with the system's error is used instead.
        const std::string notAFile = platform::NotAFileSentence(outPath);
        // Told in the export's own box: not again among the files out of reach.
        if (!notAFile.empty()) platform::MarkRefusalsTold(notAFile);
        return Fail(notAFile.empty() ? "cannot write " + outPath + ": " + error : notAFile + ": the page was not written.");
    }
    mWritten.push_back(outPath);
    return true;
}

// Names the targets that this export will not make, so that WritePageText can drop the lines
// linking them.
std::vector<std::string> cWebExport::UnwrittenLinks(const WebFamilyFacts& family) const {
    std::vector<std::string> absent;
    // Pictures are drawn only by an export given a drawer; the house only
    // for a housed family, its upper floor only when it has one.
    for (size_t n = 1; n <= kWebMostMembers; ++n) {
        const std::string number = WebExportNumber(static_cast<int32_t>(n));
        // With 3 members and a drawer, the pages of members 4 to 8 and their two pictures each are
        // absent. Without a drawer the pictures of members 1 to 3 are absent as well, but their
        // pages stay linked.
        if (n > family.members.size()) absent.push_back("familymember" + number + ".html");
        if (n > family.members.size() || !drawMember)
            for (const char* kind : {"_face.jpg", "_full.jpg"}) absent.push_back("FamilyGFX/family" + number + kind);
    }
    for (const char* picture : {"house-thumb.jpg", "house-exterior.jpg", "house-floor1.jpg", "house-floor2.jpg"})
        if (!drawHouse || family.lot <= 0 || (!family.house.secondFloor && std::string(picture) == "house-floor2.jpg"))
            absent.push_back(std::string("FamilyGFX/") + picture);
    return absent;
}

// The template's file name chooses the treatment: one page per member, one per album page, none,
// or a single page of the same name.
bool cWebExport::WriteFamilyTemplate(const std::string& templatePath, const std::string& folder,
                                     const WebFamilyFacts& family, std::vector<std::string>& values) {
    const std::string name = templatePath.substr(templatePath.rfind('/') + 1);
    const std::vector<std::string>& names = FamilyWebTokenNames();
    if (name == "familymemberX.html") {
        // The member's number is passed as x for these pages; the other pages pass -1.
        for (size_t n = 1; n <= family.members.size(); ++n)
            if (!WritePage(templatePath, folder + "familymember" + WebExportNumber(static_cast<int32_t>(n)) + ".html",
                           names, values, static_cast<int32_t>(n), UnwrittenLinks(family)))
                return false;
        return true;
    }
    if (name == "scrapbookX.html") {
        const auto count = static_cast<int32_t>(family.album.size());
        auto page = [](int32_t p) { return "scrapbook" + WebExportNumber(p) + ".html"; };
        bool ok = true;
        // An empty album still gets "scrapbook1.html", so links to the first page work. Its
        // previous and next links lead to itself, and the line showing the picture "No Image" is
        // dropped as an unwritten target.
        if (count == 0) {
            values[kWebTokenCurrentPage] = "0";
            values[kWebTokenPreviousPage] = values[kWebTokenNextPage] = page(1);
            values[kWebTokenSnapshot] = "No Image";
            ok = WritePage(templatePath, folder + page(1), names, values, -1, {"FamilyGFX/No Image"});
        }
        for (int32_t p = 1; ok && p <= count; ++p) {
            const WebAlbumPage& album = family.album[static_cast<size_t>(p - 1)];
            values[kWebTokenCurrentPage] = WebExportNumber(p);
            WebExportSetCaption(values, album.caption);
            // The album is a ring: with 3 pages, page 1 goes back to "scrapbook3.html" and page 3
            // goes on to "scrapbook1.html". A single page links to itself both ways.
            values[kWebTokenPreviousPage] = page(p == 1 ? count : p - 1);
            values[kWebTokenNextPage] = page(p == count ? 1 : p + 1);
            values[kWebTokenSnapshot] = "scrapbook" + WebExportNumber(p) + ".jpg";
            // The result is not looked at, so the page is written even when its picture could not
            // be copied.
            CopyInto(album.picture, folder + "FamilyGFX/" + values[kWebTokenSnapshot]);
            ok = WritePage(templatePath, folder + page(p), names, values, -1);
        }
        // The list is shared with the templates that follow, which must not show the last album
        // page's caption or links. The page count belongs to the whole family and is kept.
        for (size_t i = kWebTokenCaption; i <= kWebTokenNextPage; ++i)
            if (i != kWebTokenPageCount) values[i].clear();
        return ok;
    }
    // This template belongs to WriteNeighborhoodTemplate. Reporting success lets the family export
    // go on to the next file.
    if (name == "familyX.html") return true;
    return WritePage(templatePath, folder + name, names, values, -1, UnwrittenLinks(family));
}

// Draws a face and a full picture for each member, numbered by place in the family from 1.
void cWebExport::DrawMembers(const WebFamilyFacts& family, const std::string& pictureFolder) {
    if (!drawMember) return;
    for (size_t i = 0; i < family.members.size(); ++i) {
        // The name joins place and GUID, so when another person takes place 2 the marker looked
        // for is a different one and the pictures are drawn.
        const std::string n = WebExportNumber(static_cast<int32_t>(i + 1));
        // The marker keeps a member that was drawn once from being drawn again.
        const std::string marker = pictureFolder + "faminfo_" + n + "_" + WebExportNumber(family.members[i].guid);
        if (platform::FileExists(marker)) continue;
        const std::string face = pictureFolder + "family" + n + "_face.jpg";
        const std::string body = pictureFolder + "family" + n + "_full.jpg";
        for (const std::string* file : {&face, &body})
            if (platform::FileExists(*file)) platform::SetReadOnly(*file, false);
        // A failed drawing leaves no marker, so the next export tries this member again.
        if (!drawMember(face, body, i)) continue;
        mWritten.push_back(face);
        mWritten.push_back(body);
        // The marker is an empty file whose existence alone counts. It is written last, once both
        // pictures are there.
        platform::SaveFileAtomically(marker, "");
    }
}

// Builds the content file as INI-style sections with CR LF line ends, in plain text; WriteFamily
// scrambles it. An empty result means the text was too long.
std::string cWebExport::ContentText(const WebFamilyFacts& family, const std::vector<std::string>& values,
                                    const std::string& folderName) const {
    std::string t;
    auto line = [&t](const std::string& text) { t += text + "\r\n"; };
    line("[Content]");
    line("Type=FamilyHouse");
    line("");
    line("[FamilyHouse]");
    // The family file as the neighbourhood writes it beside this file, in
    // the same case: a player's disk tells "x.fam" from "x.FAM".
    line("FamFile=" + ContentFileValue(SanitizeFileStem(family.name)) + "_" + WebExportNumber(family.number) + ".FAM");
    line("FamilyStats=FamilyInfo");
    line("HouseStats=HouseInfo");
    line("Description=FamilyDescription");
    line("DownloadPath=UserData\\Import");
    line("NumDependencies=11");
    // The eight body sections are dependencies 1 to 8, and the three fixed lines after them make
    // up the 11 announced above. Adding a section means changing that number too.
    for (size_t i = 0; i < kWebBodySectionCount; ++i)
        line("Dependency" + WebExportNumber(static_cast<int32_t>(i + 1)) + "=" + kWebBodySections[i]);
    line("Dependency9=floors");
    line("Dependency10=walls");
    line("Dependency11=objects");
    line("");
    line("[FamilyInfo]");
    const std::vector<std::string>& names = FamilyWebTokenNames();
    // The key is the token name without its carets: "^^^^tova_family_name^^^^" is written as
    // "tova_family_name=".
    auto entry = [&](size_t i) {
        std::string key;
        for (const char c : names[i])
            if (c != '^') key += c;
        line(key + "=" + ContentFileValue(values[i]));
    };
    // Slots 0 to 18 are the house, family and language values. Slots 19 to 24 concern single
    // scrapbook pages and are passed over.
    for (size_t i = 0; i <= 18; ++i) entry(i);
    const size_t members = std::min<size_t>(family.members.size(), 8);
    for (size_t p = 0; p < members; ++p)
        for (size_t k = 0; k < kWebMemberTokenCount; ++k) entry(kWebFirstMemberToken + p * kWebMemberTokenCount + k);
    line("");
    line("[FamilyDescription]");
    line("WebPages=" + ContentFileValue(folderName));
    for (size_t s = 0; s < kWebBodySectionCount; ++s) {
        line("");
        line(std::string("[") + kWebBodySections[s] + "]");
        // The number counts every member, also those without a body. Entries keep the member's
        // place, so if the second of three has none, entries 1 and 3 are written under "num=3".
        line("num=" + WebExportNumber(static_cast<int32_t>(family.members.size())));
        for (size_t k = 0; k < family.members.size(); ++k)
            if (family.members[k].hasBody)
                line(kWebBodySections[s] + WebExportNumber(static_cast<int32_t>(k + 1)) + "=\"" +
                     ContentFileValue(family.members[k].body[s]) + "\"");
    }
    // Writes a numbered section for the floors, walls or objects; an empty list still gets its
    // heading and "num=0".
    auto list = [&](const char* section, const std::vector<std::string>& items) {
        line("");
        line(std::string("[") + section + "]");
        line("num=" + WebExportNumber(static_cast<int32_t>(items.size())));
        for (size_t k = 0; k < items.size(); ++k)
            line(section + WebExportNumber(static_cast<int32_t>(k + 1)) + "=\"" + ContentFileValue(items[k]) + "\"");
    };
    list("floors", family.floors);
    list("walls", family.walls);
    list("objects", family.objects);
    // The text always has its headings, so an empty string can stand for "too long" without being
    // mistaken for a real result.
    return t.size() > kLongestContentText ? std::string() : t;
}

// Writes pages first, then pictures, then the content file, so a page that fails leaves no new
// content file for the family. Returns false with the reason in mError.
bool cWebExport::WriteFamily(const WebFamilyFacts& family, const WebWords* words) {
    mError.clear();
    if (!words) return Fail("the web words are missing");
    std::vector<std::string> values = FamilyWebTokenValues(family, *words, mLanguage);
    const std::string templates = LotTemplateFolder(family.lot > 0 ? family.lot : 0);
    const std::vector<platform::DirectoryEntry> files = platform::ListDirectory(templates);
    // A template folder that lists nothing stops the export before a folder is made for the
    // family.
    if (files.empty()) return Fail("no templates in " + templates);
    const std::string folder = FamilyFolder(family);
    platform::CreateDirectories(folder);
    // The folder is tested directly instead of trusting the call that makes it, so one left by an
    // earlier export serves as well.
    if (!platform::DirectoryExists(folder)) return Fail("cannot make " + folder);
    CopyFolder(templates + "StockGFX/", folder + "StockGFX/");
    // Must exist before the templates are run, as the scrapbook pages copy their pictures into it.
    platform::CreateDirectory(folder + "FamilyGFX/");
    for (const platform::DirectoryEntry& e : files) {
        if (!WebExportFileEntry(e)) continue;
        if (WebExportIsPage(e.name)) {
            // Files that are not pages are copied with their result ignored, but a page that fails
            // ends the export here.
            if (!WriteFamilyTemplate(templates + e.name, folder, family, values)) return false;
        } else {
            CopyInto(templates + e.name, folder + e.name);
        }
    }
    DrawMembers(family, folder + "FamilyGFX/");
    if (family.lot > 0 && drawHouse) {
        struct Shot {
            const char* name;
            int32_t storey;
            bool thumb;
        };
        // Storey 0 is used for the two outside pictures, 1 and 2 for the floors. The names must
        // agree with those in UnwrittenLinks, or links would be dropped or left dead.
        const Shot shots[] = {{"house-thumb.jpg", 0, true},
                              {"house-exterior.jpg", 0, false},
                              {"house-floor1.jpg", 1, false},
                              {"house-floor2.jpg", 2, false}};
        for (const Shot& s : shots) {
            if (s.storey == 2 && !family.house.secondFloor) continue;
            const std::string path = folder + "FamilyGFX/" + s.name;
            if (platform::FileExists(path)) platform::SetReadOnly(path, false);
            if (drawHouse(path, s.storey, s.thumb)) mWritten.push_back(path);
        }
    }
    // Uses the same values as the pages. They are still unescaped, since FilledText worked on
    // copies.
    const std::string text = ContentText(family, values, WebExportFolderName(folder));
    if (text.empty()) return Fail("the content file would be too long");
    // The family's number is part of the name, so two families of the same name get separate
    // files.
    const std::string pub = mContent + WebNameStem(family.name) + "_" + WebExportNumber(family.number) + ".pub";
    platform::CreateDirectories(mContent);
    if (platform::FileExists(pub)) platform::SetReadOnly(pub, false);
    std::string error;
    if (!platform::SaveFileAtomically(pub, ScrambleContentFile(text), &error))
        return Fail("cannot write " + pub + ": " + error);
    mWritten.push_back(pub);
    return true;
}

namespace {

// Puts one family into slots 1 to 6, overwriting the one before, and leaves the count and language
// slots alone.
void WebExportSetFamilyEntry(std::vector<std::string>& values, const WebFamilyEntry& f) {
    const std::string stem = WebNameStem(f.name);
    values[1] = WebExportNumber(f.number);
    values[3] = WebExportNumber(f.lot);
    values[6] = WebExportNumber(f.members);
    values[4] = f.name;
    values[5] = stem;
    // Encoded because it is used as a URL, while the same name on disk, made by FamilyFolder,
    // stays plain.
    values[2] = WebUrlEncode(f.lot > 0 ? stem + "_" + WebExportNumber(f.lot) + "_Vux_Lane" : stem);
}

}  // namespace

std::string cWebExport::NeighborhoodText(const std::string& text, const std::vector<WebFamilyEntry>& families,
                                         std::vector<std::string>& values) {
    // Lines between these marks are written once per family, so the list
    // reads as text without scripts.
    static const std::string kOpen = "<!--each family-->", kClose = "<!--end each family-->";
    const std::vector<std::string>& names = NeighborhoodWebTokenNames();
    // A mark's whole line goes, whatever line end the template has.
    auto lineEnd = [&text](size_t from) {
        const size_t end = text.find('\n', from);
        return end == std::string::npos ? text.size() : end + 1;
    };
    std::string out;
    size_t at = 0;
    // Each turn fills the text up to the opening mark, then writes the block for each family, and
    // goes on after the closing mark's line. With no families the block vanishes.
    for (size_t open; (open = text.find(kOpen, at)) != std::string::npos;) {
        const size_t first = lineEnd(open);
        // The search starts on the line after the opening mark, so a closing mark on the same line
        // is not seen.
        const size_t close = text.find(kClose, first);
        if (close == std::string::npos) break;  // an unclosed block is copied as it stands
        out += FilledText(text.substr(at, open - at), names, values, -1);
        const std::string block = text.substr(first, close - first);
        for (const WebFamilyEntry& f : families) {
            WebExportSetFamilyEntry(values, f);
            out += FilledText(WebExportFittingLines(block, f), names, values, -1);
        }
        // Text after the block must not show the last family. Slot 0, the family count, and the
        // language slots stay.
        for (size_t i = 1; i <= 6; ++i) values[i].clear();
        at = lineEnd(close);
    }
    // Covers the text after the last block, a template without blocks, and the rest from an
    // unclosed block on.
    return out + FilledText(text.substr(at), names, values, -1);
}

bool cWebExport::WriteNeighborhoodTemplate(const std::string& templatePath,
                                           const std::vector<WebFamilyEntry>& families,
                                           std::vector<std::string>& values) {
    const std::string name = templatePath.substr(templatePath.rfind('/') + 1);
    const std::vector<std::string>& names = NeighborhoodWebTokenNames();
    // Other templates give one page each under their own name, with the family list written out
    // inside it.
    if (name != "familyX.html") {
        std::string text;
        if (!WebExportReadFile(templatePath, text)) return Fail("cannot read " + templatePath);
        return WritePageText(mPages + name, NeighborhoodText(text, families, values));
    }
    int32_t j = 0;
    bool ok = true;
    std::string text;
    if (!WebExportReadFile(templatePath, text)) return Fail("cannot read " + templatePath);
    // Each family's page keeps the marked lines that fit it, as the list does.
    for (const WebFamilyEntry& f : families) {
        WebExportSetFamilyEntry(values, f);
        // Pages are numbered by place in the list, not by the family's own number: the first
        // family listed gets "family1.html".
        ok = WritePageText(mPages + "family" + WebExportNumber(++j) + ".html",
                           FilledText(WebExportFittingLines(text, f), names, values, -1));
        if (!ok) break;
    }
    // Done after a failure too, so the shared list never keeps a family's entries. With no
    // families no page is written and the result is still true.
    for (size_t i = 1; i <= 6; ++i) values[i].clear();
    return ok;
}

// The housed array starts at 0 for lot 1.
bool cWebExport::WriteNeighborhood(const std::vector<WebFamilyEntry>& families, const std::array<bool, 10>& housed) {
    mError.clear();
    std::vector<std::string> values = NeighborhoodWebTokenValues(families.size(), mLanguage);
    const std::string templates = mTemplates + WebLanguageFor(mLanguage).folder;
    const std::vector<platform::DirectoryEntry> files = platform::ListDirectory(templates);
    if (files.empty()) return Fail("no templates in " + templates);
    platform::CreateDirectories(mPages);
    if (!platform::DirectoryExists(mPages)) return Fail("cannot make " + mPages);
    const std::string pictures = templates + "NeighborhoodGFX/";
    // Copies the files directly in the folder; its "StockGFX" subfolder is left behind and serves
    // below as the source of the lot pictures.
    CopyFolder(pictures, mPages + "NeighborhoodGFX/");
    // Runs after the folder copy, so these pictures replace copied ones of the same name. For
    // example, housed[2] decides which picture becomes "lot3thumb.gif".
    for (size_t i = 0; i < housed.size(); ++i)
        CopyInto(pictures + "StockGFX/" + (housed[i] ? "onestoryhouse.gif" : "emptylot.gif"),
                 mPages + "NeighborhoodGFX/lot" + WebExportNumber(static_cast<int32_t>(i + 1)) + "thumb.gif");
    for (const platform::DirectoryEntry& e : files) {
        // Passes over the picture folder and the lots' own template folders, whose names have no
        // dot.
        if (!WebExportFileEntry(e)) continue;
        if (WebExportIsPage(e.name)) {
            // The first page that fails ends the export; pages already written stay on disk and in
            // mWritten.
            if (!WriteNeighborhoodTemplate(templates + e.name, families, values)) return false;
        } else {
            CopyInto(templates + e.name, mPages + e.name);
        }
    }
    return true;
}

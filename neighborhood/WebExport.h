// The family and neighbourhood web pages: the token tables and their
// values, the pages written from the template folders, the copied and drawn
// pictures and the family's scrambled content file. What the pages say is
// gathered first into plain facts (WebExportGather.h fills them from the
// game), so the writing itself needs no loaded lot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The nine localised words of a family export: no career, male, female, the
// three lot sizes, adult, child, and a child's career and job.
using WebWords = std::array<std::string, 9>;
enum WebWord : size_t {
    kWebWordNoCareer, kWebWordMale, kWebWordFemale, kWebWordLotSmall, kWebWordLotMedium, kWebWordLotLarge,
    kWebWordAdult, kWebWordChild, kWebWordSchool
};

// The eight body sections of the content file, in order.
constexpr size_t kWebBodySectionCount = 8;

struct WebMemberFacts {
    std::string name;
    std::string description;
    int32_t guid = 0;
    bool female = false;
    bool child = false;
    std::string career;  // empty: no career
    std::string job;     // the level's title; empty: none
    int32_t performance = 0;
    int32_t salary = 0;
    std::string schoolGrade;
    // neat, outgoing, active, playful, nice, cooking, mechanical, charisma,
    // body, logic, creativity: the person data words as they are (x100).
    std::array<int32_t, 11> traits{};
    std::string zodiac;
    // skin, head, left hand, right hand: model and texture parts; a member
    // without body strings has `hasBody` false and no content-file lines.
    bool hasBody = false;
    std::array<std::string, kWebBodySectionCount> body;
};

struct WebHouseFacts {
    int32_t area = 0;
    int32_t bedrooms = 0;
    int32_t bathrooms = 0;
    int32_t lotSizeClass = 0;
    int32_t layout = 0;
    int32_t size = 0;
    int32_t furnishings = 0;
    int32_t yard = 0;
    int32_t upkeep = 0;
    bool secondFloor = false;
};

struct WebAlbumPage {
    std::string caption;
    std::string picture;  // the page's picture file
};

struct WebFamilyFacts {
    int32_t number = 0;
    int32_t lot = 0;  // 0: lives in no lot
    std::string name;
    int32_t funds = 0;
    int32_t houseValue = 0;
    int32_t days = 0;
    int32_t friends = 0;
    WebHouseFacts house;
    std::vector<WebMemberFacts> members;  // at most eight are written
    std::vector<WebAlbumPage> album;
    std::vector<std::string> floors, walls, objects;  // the content file's catalogue lists
};

// One family on the neighbourhood page.
struct WebFamilyEntry {
    int32_t number = 0;
    int32_t lot = 0;
    int32_t members = 0;
    std::string name;
};

// Token tables: names and values indexed alike.
enum : size_t {
    kWebFamilyTokenCount = 201,
    kWebMemberTokenCount = 22,
    kWebFirstMemberToken = 25,
    kWebTokenCaption = 19,
    kWebTokenSnapshot = 20,
    kWebTokenPageCount = 21,
    kWebTokenCurrentPage = 22,
    kWebTokenPreviousPage = 23,
    kWebTokenNextPage = 24,
    kWebNeighborhoodTokenCount = 9,
};
const std::vector<std::string>& FamilyWebTokenNames();
const std::vector<std::string>& NeighborhoodWebTokenNames();
std::vector<std::string> FamilyWebTokenValues(const WebFamilyFacts& family, const WebWords& words, int32_t language);
std::vector<std::string> NeighborhoodWebTokenValues(size_t familyCount, int32_t language);

// A family name as a folder or file stem: made safe, blanks as '_'.
std::string WebNameStem(const std::string& name);
// A name as a link target: every byte but letters, digits and "-._~" as %XX.
std::string WebUrlEncode(const std::string& text);

class cWebExport {
public:
    // `neighborhoodFolder` holds "Web Templates/"; pages go to `pagesFolder`
    // and content files to `contentFolder` (all with a closing '/').
    cWebExport(std::string templatesFolder, std::string pagesFolder, std::string contentFolder, int32_t language);

    // Drawing hooks; without them no picture is drawn.
    // The lot's picture into `path` (storey 0-2; the thumb takes both flags).
    std::function<bool(const std::string& path, int32_t storey, bool thumb)> drawHouse;
    // Member `index`'s face and whole-body pictures.
    std::function<bool(const std::string& face, const std::string& body, size_t index)> drawMember;

    // The family's pages, pictures and content file; false when the words
    // are missing, the template folder is empty or a page or the content
    // file could not be written.
    bool WriteFamily(const WebFamilyFacts& family, const WebWords* words);
    // The neighbourhood page and the per-family pages; `housed` says for
    // lots 1-10 whether a family lives there.
    bool WriteNeighborhood(const std::vector<WebFamilyEntry>& families, const std::array<bool, 10>& housed);

    // The folder of a family's pages ("<stem>_<lot>_Vux_Lane/" or "<stem>/").
    std::string FamilyFolder(const WebFamilyFacts& family) const;
    std::string LotTemplateFolder(int32_t lot) const;
    // The content file's text (empty when it would be too long).
    std::string ContentText(const WebFamilyFacts& family, const std::vector<std::string>& values,
                            const std::string& folderName) const;

    // Every file written, in order.
    const std::vector<std::string>& Written() const { return mWritten; }
    // Why the last write failed.
    const std::string& Error() const { return mError; }

private:
    // `unwritten` names link targets no file stands behind (members the
    // family lacks, the empty album's photo): a line linking one is left out.
    bool WritePage(const std::string& templatePath, const std::string& outPath, const std::vector<std::string>& names,
                   std::vector<std::string> values, int32_t x, const std::vector<std::string>& unwritten = {});
    bool WritePageText(const std::string& outPath, const std::string& filled,
                       const std::vector<std::string>& unwritten = {});
    static std::string FilledText(const std::string& text, const std::vector<std::string>& names,
                                  std::vector<std::string> values, int32_t x);
    std::string NeighborhoodText(const std::string& text, const std::vector<WebFamilyEntry>& families,
                                 std::vector<std::string>& values);
    std::vector<std::string> UnwrittenLinks(const WebFamilyFacts& family) const;
    bool WriteFamilyTemplate(const std::string& templatePath, const std::string& folder, const WebFamilyFacts& family,
                             std::vector<std::string>& values);
    bool WriteNeighborhoodTemplate(const std::string& templatePath, const std::vector<WebFamilyEntry>& families,
                                   std::vector<std::string>& values);
    bool CopyInto(const std::string& from, const std::string& to);
    void CopyFolder(const std::string& from, const std::string& to);
    void DrawMembers(const WebFamilyFacts& family, const std::string& pictureFolder);
    bool Fail(const std::string& why);

    std::string mTemplates, mPages, mContent;
    int32_t mLanguage;
    std::vector<std::string> mWritten;
    std::string mError;
};

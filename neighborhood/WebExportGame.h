// The web export as the game runs it: on the neighbourhood's families and
// people of the installed family context, into "Web Pages/" of the
// neighbourhood folder with the content files in "UserData/Export/".
// A lot with unsaved changes is never unloaded or switched for an export.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Draws the loaded lot's picture for the pages (storey 0-2; the thumb is
// the small picture); the shell, which owns the house view, installs it.
using WebHousePainter = std::function<bool(const std::string& path, int32_t storey, bool thumb)>;
void SetWebHousePainter(WebHousePainter painter);
// The names of the floor and wallpaper catalogues' patterns for the content
// file's lists; the shell, which reads those catalogues, installs it.
using WebPatternNames = std::function<void(std::vector<std::string>& floors, std::vector<std::string>& walls)>;
void SetWebPatternNames(WebPatternNames names);
// Where content files go ("UserData/Export/" of the working folder unless
// set; an empty text restores that).
void SetWebContentFolder(const std::string& folder);

// One family's pages: 0, or -1 when the family is missing, its lot cannot be
// used or the pages could not be written. On success the family's "pages
// current" bits are set and the neighbourhood saved. A lot loaded for the
// pages is left again, unless `keepLot`: then it stays for the next
// family's export, which may switch from it, or the neighbourhood page,
// which leaves it.
int ExportFamilyWebPages(int32_t family, bool keepLot = false);
// The neighbourhood page and its per-family pages: 0 or -1. A lot an export
// kept is left first.
int ExportNeighborhoodWebPages();
// What the neighbourhood screen's web-pages button does: every family whose
// pages are out of date, then the neighbourhood page. The number of
// families exported, or -1 when the neighbourhood page failed.
int ExportOutdatedWebPages();
// What kept the last export that failed from writing its pages, in words
// (a page's place taken by what is no file); empty when it was not a write.
const std::string& LastWebExportProblem();

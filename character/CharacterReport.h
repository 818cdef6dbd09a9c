// The missing-file report of the character files: when it is switched on,
// files that could not be read and skills whose keyframes are missing add a
// line to the report text. Beside it the debug text that the conversion
// writes to.
#pragma once

#include <cstddef>
#include <string>

namespace tova {

// The game's missing-assets report, which the shell keeps. It hears of every
// character file that could not be read and every skill whose keyframes are
// absent, whether or not the box of refused files is on, and keeps to its
// own switch. Each says whether the missing-assets report tells it: the box
// of refused files then leaves it out, so one file is told in one box.
class iCharacterAssetReports {
public:
    virtual ~iCharacterAssetReports() = default;
    virtual bool ReportUnreadCmx(const std::string& file) = 0;
    virtual bool ReportMissingCfp(const std::string& skill, const std::string& file) = 0;
};

// Null: nobody is told.
void SetCharacterAssetReports(iCharacterAssetReports* reports);

void SetCharacterReportEnabled(bool on);
bool CharacterReportEnabled();
// The report so far; taking it empties it.
std::string TakeCharacterReport();

// A file the reader gave up on, with its reason when it gave one.
void ReportUnreadCharacterFile(const std::string& fileName, const std::string& reason);
void ReportMissingKeyframes(const std::string& skillName, const std::string& motionDataName);
// A keyframe file that ends before its values (still loaded, the rest zero
// or unturned) or that holds values that are not numbers (refused).
void ReportShortKeyframes(const std::string& skillName, const std::string& motionDataName);
void ReportBadKeyframes(const std::string& skillName, const std::string& motionDataName);
// A skeleton whose bone's place or turn is not a number (refused).
void ReportBadBonePose(const std::string& skeletonName, const std::string& boneName);
void ReportZeroBoneRotation(const std::string& skeletonName, const std::string& boneName);
// A mesh the older interfaces' execute buffers cannot hold even in batches
// (its vertices and one triangle fill one): it is not drawn through them.
void ReportOversizedMesh(size_t vertices, size_t triangles);
// A mesh that could not be read or worn, with what is wrong.
void ReportRefusedMesh(const std::string& meshName, const std::string& reason);
// A name read from a character file that is to name a file but is more
// than a file name (a folder, "..", a drive or a root).
void ReportBadFileName(const std::string& fileName);

// A name that may become a file name of its own in a character folder:
// not empty, no separator, drive or control character, not "." or "..".
bool IsCharacterFileName(const std::string& name);

void WriteCharacterDebugText(const std::string& text);
std::string TakeCharacterDebugText();

}  // namespace tova

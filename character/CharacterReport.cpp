/*
 * Collects faults met while loading character data into one running text that a caller takes and
 * empties. Each report function builds a full sentence and appends it only while the switch is on.
 * Unread files and missing keyframes go first to the registered asset reports, whose answer can
 * keep them out of this text. The switch, both texts and the registered pointer are shared by the
 * whole program, and turning the switch off keeps what was already gathered.
 */
#include "character/CharacterReport.h"

#include <utility>

#include "framework/PrintableText.h"

namespace tova {

namespace {
bool gCharacterReportOn = false;
std::string gCharacterReport;
std::string gCharacterDebugText;
// Borrowed, never deleted here: the registrant must keep it alive or set null before it goes.
iCharacterAssetReports* gAssetReports = nullptr;

// A fault met again (a second body dressed from the same files) is told once.
void AddToReport(const std::string& sentence) {
    // Matches the whole sentence, so the same file with another reason is added again. Once the
    // text has been taken, a repeated fault is told anew.
    if (gCharacterReport.find(sentence) == std::string::npos) gCharacterReport += sentence;
}

// A name read from a file, in quotes: a damaged file's bytes are escaped.
std::string Quoted(const std::string& name) { return "\"" + PrintableText(name) + "\""; }
}  // namespace

void SetCharacterAssetReports(iCharacterAssetReports* reports) { gAssetReports = reports; }

void SetCharacterReportEnabled(bool on) { gCharacterReportOn = on; }
bool CharacterReportEnabled() { return gCharacterReportOn; }
std::string TakeCharacterReport() { return std::exchange(gCharacterReport, {}); }

void ReportUnreadCharacterFile(const std::string& fileName, const std::string& reason) {
    // Asked before the switch is tested, because the asset reports must hear of the file even when
    // this text is off.
    const bool told = gAssetReports != nullptr && gAssetReports->ReportUnreadCmx(fileName);
    if (!gCharacterReportOn || told) return;
    // An empty reason drops the colon too: "CMX file "a.cmx" could not be read. "
    AddToReport("CMX file " + Quoted(fileName) + " could not be read" + (reason.empty() ? "" : ": " + reason) + ". ");
}

void ReportMissingKeyframes(const std::string& skillName, const std::string& motionDataName) {
    const bool told = gAssetReports != nullptr && gAssetReports->ReportMissingCfp(skillName, motionDataName);
    // An empty name stops only the sentence here; the asset reports have already been called with
    // it.
    if (!gCharacterReportOn || told || skillName.empty() || motionDataName.empty()) return;
    AddToReport("The skill " + Quoted(skillName) + " could not be loaded because the CFP file " +
                Quoted(motionDataName + ".cfp") + " is not present. ");
}

void ReportShortKeyframes(const std::string& skillName, const std::string& motionDataName) {
    if (!gCharacterReportOn) return;
    AddToReport("The CFP file " + Quoted(motionDataName + ".cfp") + " of the skill " + Quoted(skillName) + " ends early. ");
}

void ReportBadKeyframes(const std::string& skillName, const std::string& motionDataName) {
    if (!gCharacterReportOn) return;
    AddToReport("The skill " + Quoted(skillName) + " could not be loaded because the CFP file " +
                Quoted(motionDataName + ".cfp") + " holds values that are not numbers. ");
}

void ReportBadBonePose(const std::string& skeletonName, const std::string& boneName) {
    if (!gCharacterReportOn) return;
    AddToReport("The skeleton " + Quoted(skeletonName) + " could not be loaded because the pose of its bone " +
                Quoted(boneName) + " holds values that are not numbers. ");
}

void ReportZeroBoneRotation(const std::string& skeletonName, const std::string& boneName) {
    if (!gCharacterReportOn) return;
    AddToReport("The skeleton " + Quoted(skeletonName) + " could not be loaded because the rotation of its bone " +
                Quoted(boneName) + " has no length. ");
}

void ReportOversizedMesh(size_t vertices, size_t triangles) {
    if (!gCharacterReportOn) return;
    AddToReport("A mesh of " + std::to_string(vertices) + " vertices and " + std::to_string(triangles) +
                " triangles is more than the execute buffer holds and is not drawn. ");
}

void ReportRefusedMesh(const std::string& meshName, const std::string& reason) {
    if (!gCharacterReportOn) return;
    AddToReport("The mesh " + Quoted(meshName) + " could not be read: " + reason + ". ");
}

void ReportBadFileName(const std::string& fileName) {
    if (!gCharacterReportOn) return;
    AddToReport("The name " + Quoted(fileName) + " is not a file name. ");
}

bool IsCharacterFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// Neither the switch nor the check for repeats applies here: text is appended exactly as given.
void WriteCharacterDebugText(const std::string& text) { gCharacterDebugText += text; }
std::string TakeCharacterDebugText() { return std::exchange(gCharacterDebugText, {}); }

}  // namespace tova

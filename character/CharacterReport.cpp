#include "character/CharacterReport.h"

#include <utility>

namespace tova {

namespace {
bool gCharacterReportOn = false;
std::string gCharacterReport;
std::string gCharacterDebugText;
}  // namespace

void SetCharacterReportEnabled(bool on) { gCharacterReportOn = on; }
bool CharacterReportEnabled() { return gCharacterReportOn; }
std::string TakeCharacterReport() { return std::exchange(gCharacterReport, {}); }

void ReportUnreadCharacterFile(const std::string& fileName) {
    if (!gCharacterReportOn) return;
    gCharacterReport += "CMX file \"" + fileName + "\" could not be read. ";
}

void ReportMissingKeyframes(const std::string& skillName, const std::string& motionDataName) {
    if (!gCharacterReportOn || skillName.empty() || motionDataName.empty()) return;
    gCharacterReport += "The skill \"" + skillName + "\" could not be loaded because the CFP file \"" +
                        motionDataName + ".cfp\" is not present.";
}

void ReportShortKeyframes(const std::string& skillName, const std::string& motionDataName) {
    if (!gCharacterReportOn) return;
    gCharacterReport += "The CFP file \"" + motionDataName + ".cfp\" of the skill \"" + skillName + "\" ends early. ";
}

void ReportBadKeyframes(const std::string& skillName, const std::string& motionDataName) {
    if (!gCharacterReportOn) return;
    gCharacterReport += "The skill \"" + skillName + "\" could not be loaded because the CFP file \"" + motionDataName +
                        ".cfp\" holds values that are not numbers. ";
}

void ReportRefusedMesh(const std::string& meshName, const std::string& reason) {
    if (!gCharacterReportOn) return;
    gCharacterReport += "The mesh \"" + meshName + "\" could not be read: " + reason + ". ";
}

void ReportBadFileName(const std::string& fileName) {
    if (!gCharacterReportOn) return;
    gCharacterReport += "The name \"" + fileName + "\" is not a file name. ";
}

bool IsCharacterFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

void WriteCharacterDebugText(const std::string& text) { gCharacterDebugText += text; }
std::string TakeCharacterDebugText() { return std::exchange(gCharacterDebugText, {}); }

}  // namespace tova

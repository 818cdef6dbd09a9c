/*
 * Fills an event log window with twelve numbered lines and reports its line count and its area, so
 * that the effect of a drag can be read back as numbers.
 */
#include "EventLogPage.h"

#include "shell/cEventLog.h"

bool EventLogPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpLog = new cEventLog();
    mpLog->SetFont(context.font);
    ground.AddChild(mpLog);
    // Build never calls Init itself; the flag must be set by the time AddChild returns.
    if (!mpLog->TestFlag(kGZWinInitialised)) {
        error = "the event log did not start";
        return false;
    }
    for (int32_t i = 1; i <= 12; ++i) mpLog->AddLine("Line " + std::to_string(i) + ": something happened");
    mpLog->Show();
    mNamed = {{"eventlog", mpLog}};
    return true;
}

cGZWin* EventLogPage::Focus() const { return mpLog; }

std::string EventLogPage::State(const std::string& name) const {
    if (name == "lines") return std::to_string(mpLog->Lines().size());
    // Edges in the order left, top, right, bottom.
    if (name == "area") {
        const cRZRect& a = mpLog->GetArea();
        return std::to_string(a.left) + " " + std::to_string(a.top) + " " + std::to_string(a.right) + " " +
               std::to_string(a.bottom);
    }
    return "";
}

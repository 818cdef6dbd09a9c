// The script's prints of work and money: `job` (the job tab's values for
// the selected person), `workers` (every resident's job and whether the car
// pool has them), `budget` (today's amounts and the three days before as
// the budget dialog shows them) and `bills` (what waits unpaid in the mailbox).
#pragma once

#include <string>

class cTovaApp;

namespace shell {

// The value of one of these names, "" for any other name.
std::string WorkScriptPrint(cTovaApp& app, const std::string& name);

}  // namespace shell

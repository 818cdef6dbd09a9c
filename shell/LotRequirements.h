// What prepare_lot checks a lot for before it is handed out: one of each
// automatic object (a missing one is made and extra ones removed, as loading
// a lot does), and the mailbox, where the household's bills come. Each
// finding is one line of the report; a lot with everything gives "".
#pragma once

#include <string>

namespace tova {
class ObjectModule;
}

namespace shell {

std::string CheckRequiredObjects(tova::ObjectModule& module);

}  // namespace shell

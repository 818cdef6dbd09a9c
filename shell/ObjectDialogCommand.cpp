/*
 * Runs the console word that works on one list of object dialogs kept between calls.
 * ObjectDialogCommand hands the line to ObjectDialogCommandReply, which does the work and returns
 * a text, then gives that text to both the console and the line. An empty reply means there is
 * nothing to report, and only the too-large text makes the command return false.
 */
#include "shell/ObjectDialogCommand.h"

#include <algorithm>
#include <memory>
#include <string>

#include "framework/cCheatCommandLine.h"
#include "framework/cGZCheatCodeManager.h"
#include "gamedata/GlobalContext.h"
#include "shell/ConsoleCommands.h"
#include "shell/ObjectDialogList.h"
#include "simulation/cSimulator.h"

namespace {

// Null until a number, "search" or "load" makes a list, and null again after the release.
std::unique_ptr<ObjectDialogList>& ObjectDialogCommandList() {
    static std::unique_ptr<ObjectDialogList> list;
    return list;
}

constexpr const char* kObjectDialogUsage = "obj_dlg [index]";
constexpr const char* kObjectDialogTooLarge = "Parameter is too large. Format is \"obj_dlg [index]\".";

// A whole word of digits with an optional leading '-'. `tooLarge` tells a
// number past what an index holds from a word that is no number.
bool ObjectDialogCommandNumber(const std::string& word, int32_t& value, bool& tooLarge) {
    const size_t start = !word.empty() && word[0] == '-' ? 1 : 0;
    tooLarge = false;
    if (word.size() <= start) return false;
    for (size_t i = start; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    // Leading zeros don't count towards the nine digits, so 0000000012 passes as 12. Nine digits
    // always fit an int32, which keeps stoi from throwing; 1234567890 is refused although it would
    // fit.
    const size_t first = std::min(word.find_first_not_of('0', start), word.size());
    tooLarge = word.size() - first > 9;
    if (tooLarge) return false;
    value = std::stoi(word);
    return true;
}

std::string ObjectDialogCommandReply(const cCheatCommandLine& line) {
    std::unique_ptr<ObjectDialogList>& list = ObjectDialogCommandList();
    if (line.GetWordCount() < 2) return "Expected a parameter";
    const std::string word = line.GetWord(1);
    const std::string file = line.GetWordCount() > 2 ? std::string(line.GetTypedWord(2)) : ObjectDialogList::kDefaultFile;
    tova::GlobalContext* game = tova::gGlobalContext;
    int32_t number = 0;
    bool tooLarge = false;
    const bool isNumber = ObjectDialogCommandNumber(word, number, tooLarge);
    // Tested before isNumber, which is false here too: the number would otherwise be taken for a
    // command word.
    if (tooLarge) return kObjectDialogTooLarge;
    if (isNumber) {
        // This call only fills the list and shows no dialog; the number must be given again.
        if (!list) {
            list = std::make_unique<ObjectDialogList>();
            return list->Read(ObjectDialogList::kDefaultFile) ? "" : "Could not read file";
        }
        const ObjectDialogEntry* entry = list->Find(number);
        if (!entry) return "Dialog not found";
        // Without a game, a simulator or its module there is nowhere to show the entry, and the
        // reply stays empty.
        tova::ObjectModule* module = game && game->simulator ? game->simulator->GetObjectModule() : nullptr;
        if (game && game->objectFolder && module) entry->Show(*game->objectFolder, *module);
        return "";
    }
    if (word == "search") {
        // Scan and Read both append, so each starts from a new list. Old entries would otherwise
        // stay in front, where Find meets them first.
        list = std::make_unique<ObjectDialogList>();
        if (game && game->objectFolder) list->Scan(*game->objectFolder);
    } else if (word == "load") {
        list = std::make_unique<ObjectDialogList>();
        if (!list->Read(file)) return "Could not read file";
    } else if (word == "dump") {
        if (!list) return "Nothing to dump";
        if (!list->Write(file)) return "Could not write file";
    }
    return "";
}

}  // namespace

void RegisterObjectDialogCommand(cGZCheatCodeManager& manager) {
    manager.RegisterCheat("obj_dlg", &ObjectDialogCommand, nullptr, kObjectDialogUsage);
}

bool ObjectDialogCommand(cCheatCommandLine& line, void*) {
    const std::string reply = ObjectDialogCommandReply(line);
    SetConsoleReply(reply);
    line.SetMessage(reply.c_str());
    // A number no index can be is a line the console refuses, as it refuses
    // any other; the list's own answers are replies to a line it took.
    return reply != kObjectDialogTooLarge;
}

// The pointer is borrowed: a later "search", "load" or release destroys the list behind it.
ObjectDialogList* CurrentObjectDialogList() { return ObjectDialogCommandList().get(); }

void ReleaseObjectDialogCommand() { ObjectDialogCommandList().reset(); }

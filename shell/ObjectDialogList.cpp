#include "shell/ObjectDialogList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>

#include "gamedata/Behavior.h"
#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "gamedata/TextTable.h"
#include "platform/AtomicFile.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"
#include "resfile/iResFile.h"
#include "simulation/ObjectDialog.h"
#include "simulation/ObjectModule.h"
#include "simulation/TreeZaz.h"
#include "simulation/cXObject.h"

namespace {

// A whole cell of decimal digits (a leading '-' allowed) within int32.
bool ObjectDialogNumber(const char* cell, int32_t& value) {
    if (!cell || !*cell) return false;
    const char* digits = cell[0] == '-' ? cell + 1 : cell;
    if (!*digits) return false;
    for (const char* c = digits; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    if (std::strlen(digits) > 10) return false;
    const long long read = std::strtoll(cell, nullptr, 10);
    if (read < INT32_MIN || read > INT32_MAX) return false;
    value = static_cast<int32_t>(read);
    return true;
}

// Exactly eight numbers 0 to 255 split by single spaces; one space may close.
bool ObjectDialogOperands(const char* cell, std::array<uint8_t, 8>& out) {
    if (!cell) return false;
    std::string text(cell);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    size_t at = 0;
    for (size_t k = 0; k < out.size(); ++k) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end == at || end - at > 3) return false;
        int32_t value = 0;
        for (size_t i = at; i < end; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        if (value > 255) return false;
        out[k] = static_cast<uint8_t>(value);
        at = end + 1;
        if ((k + 1 < out.size()) != (end < text.size())) return false;
    }
    return true;
}

// The ids of the file's behaviour trees, ascending.
std::vector<int16_t> ObjectDialogTreeIds(iResFile& file) {
    const ResType type = TypeCode("BHAV");
    std::vector<int16_t> ids;
    const int count = file.CountResources(type);
    for (int i = 1; i <= count; ++i) {
        MemHandle h = file.GetIndexedResource(type, i, nullptr);
        ResId id = 0;
        if (!h) continue;
        // The handle is the file's own, which the object's loaded trees read:
        // releasing it would free them.
        if (file.GetId(h, id) == 0) ids.push_back(static_cast<int16_t>(id));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::string ObjectDialogText(const char* text) { return EscapeObjectDialogText(text ? text : ""); }

// The object that asks for the entry: of its definition, else of its file,
// else the lot's first.
tova::cXObject* ObjectDialogAsker(tova::ObjectModule& module, const tova::ObjectDefinition& definition) {
    tova::cXObject* sameFile = nullptr;
    for (tova::cXObject* o = module.FirstObject(); o; o = o->GetNext()) {
        if (o->IsPerson() || !o->GetDefinition()) continue;
        if (o->GetDefinition() == &definition) return o;
        if (!sameFile && o->GetDefinition()->GetFileName() == definition.GetFileName()) sameFile = o;
    }
    return sameFile ? sameFile : module.FirstObject();
}

tova::cXObject* ObjectDialogPerson(tova::ObjectModule& module) {
    if (tova::cXObject* selected = module.GetSelectedPerson()) return selected;
    for (tova::cXObject* o = module.FirstObject(); o; o = o->GetNext())
        if (o->IsPerson()) return o;
    return nullptr;
}

}  // namespace

std::string EscapeObjectDialogText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "<CR>";
            ++i;
        } else if (text[i] == '\t') {
            out += "<TAB>";
        } else {
            out += text[i];
        }
    }
    return out;
}

void ObjectDialogList::Scan(const tova::ObjectFolder& catalogue) {
    for (int i = 0; i < catalogue.GetDefinitionCount(); ++i) {
        const tova::ObjectDefinition* definition = catalogue.GetDefinition(i);
        if (definition) ScanFile(definition->GetFileName(), definition->GetOwnFile(), definition->GetBehavior());
    }
}

void ObjectDialogList::ScanFile(const std::string& fileName, iResFile* file, const tova::Behavior* behavior) {
    if (!file || !behavior) return;
    StringSet texts;
    texts.SetSource(file, kDialogStrings, TypeCode("STR#"), false, kLanguageCurrent);
    const bool haveTexts = texts.Load(false, true) == 0;
    for (int16_t id : ObjectDialogTreeIds(*file)) {
        // Only the definition's own trees: a global tree's dialogs are
        // listed nowhere.
        if (behavior->GetFileForTree(id) != behavior->OwnFile()) continue;
        const tova::TreeView tree = behavior->GetTree(id);
        if (!tree) continue;
        for (int n = 0; n < tree.NodeCount(); ++n) {
            const tova::TreeNode node = tree.Node(n);
            if (node.Opcode() != kDialogOpcode) continue;
            ObjectDialogEntry entry;
            entry.index = static_cast<int32_t>(mEntries.size());
            entry.treeId = id;
            entry.node = static_cast<int16_t>(n);
            entry.file = fileName.substr(0, ObjectDialogEntry::kLongestFileName);
            std::copy_n(node.Bytes() + 4, entry.operands.size(), entry.operands.begin());
            // A number past the table gives empty texts.
            const int message = entry.operands[2];
            if (haveTexts && message >= texts.Begin() && message < texts.End()) {
                entry.message = ObjectDialogText(texts.GetString(message));
                entry.description = ObjectDialogText(texts.GetComment(message));
            }
            mEntries.push_back(std::move(entry));
        }
    }
}

bool ObjectDialogList::Write(const std::string& path) const {
    std::string text = "Tova object dialogs. Do not edit within lines.\n"
                       "Index\tFile\tMessage\tDesc\tTree ID\tNode#\tParam\t\n";
    for (const ObjectDialogEntry& e : mEntries) {
        char index[16];
        std::snprintf(index, sizeof index, "%03d", e.index);
        text += std::string(index) + "\t" + e.file + "\t" + e.message + "\t" + e.description + "\t" +
                std::to_string(e.treeId) + "\t" + std::to_string(e.node) + "\t";
        for (uint8_t b : e.operands) text += std::to_string(b) + " ";
        text += "\n";
    }
    return platform::SaveFileAtomically(path, text);
}

bool ObjectDialogList::Read(const std::string& path) {
    tova::TextTable table;
    if (table.Read(path) != 0) return false;
    for (int row = 2; row < table.GetRowCount(); ++row) {
        if (!table.HasText(0, row)) return true;
        ObjectDialogEntry entry;
        int32_t tree = 0, node = 0;
        if (!ObjectDialogNumber(table.GetCell(0, row), entry.index) || !table.HasText(1, row) ||
            !ObjectDialogOperands(table.GetCell(6, row), entry.operands))
            return false;
        // The tree and node are kept when given; they only say where the
        // instruction stands.
        if ((table.HasText(4, row) && (!ObjectDialogNumber(table.GetCell(4, row), tree) || tree < INT16_MIN ||
                                       tree > INT16_MAX)) ||
            (table.HasText(5, row) && (!ObjectDialogNumber(table.GetCell(5, row), node) || node < 0 ||
                                       node > INT16_MAX)))
            return false;
        entry.treeId = static_cast<int16_t>(tree);
        entry.node = static_cast<int16_t>(node);
        entry.file = std::string(table.GetCell(1, row)).substr(0, ObjectDialogEntry::kLongestFileName);
        if (table.HasText(2, row)) entry.message = table.GetCell(2, row);
        if (table.HasText(3, row)) entry.description = table.GetCell(3, row);
        mEntries.push_back(std::move(entry));
    }
    return true;
}

const ObjectDialogEntry* ObjectDialogList::Find(int32_t index) const {
    for (const ObjectDialogEntry& e : mEntries)
        if (e.index == index) return &e;
    return nullptr;
}

bool ObjectDialogEntry::Show(tova::ObjectFolder& catalogue, tova::ObjectModule& module) const {
    std::array<uint8_t, 8> bytes = operands;
    // The flags byte: the tool never waits for the answer.
    bytes[7] |= 1;
    tova::ObjectDefinition* definition = nullptr;
    for (int i = 0; i < catalogue.GetDefinitionCount() && !definition; ++i) {
        tova::ObjectDefinition* d = catalogue.GetDefinition(i);
        if (d && d->GetFileName().substr(0, kLongestFileName) == file) definition = d;
    }
    if (!definition || !definition->GetBehavior()) return false;
    tova::cXObject* object = ObjectDialogAsker(module, *definition);
    tova::cXObject* person = ObjectDialogPerson(module);
    tova::cXObject* asker = person ? person : object;
    if (!asker) return false;
    // A frame of the entry's tree, so the texts come from the object's file.
    alignas(tova::TreeStackFrame) unsigned char storage[sizeof(tova::TreeStackFrame) + 16 * sizeof(int16_t)] = {};
    auto* frame = new (storage) tova::TreeStackFrame();
    frame->treeId = static_cast<uint16_t>(treeId) & 0x7FFF;
    frame->node = node;
    frame->behavior = definition->GetBehavior();
    frame->stackObject = object ? object->GetId() : 0;
    if (person && (message.find("$Neighbor") != std::string::npos || message.find("$Family") != std::string::npos))
        frame->stackObject = person->GetNeighbourId();
    module.QueueDialog(tova::ObjectDialog::FromRequest(*asker, *frame, bytes));
    return true;
}

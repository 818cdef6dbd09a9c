/*
 * Handles an object whose tree has stopped with an error. ReportError takes the error flag off the
 * object, tells the observer, and then either resets the object at once or, when the shell debugs
 * objects, builds a message, has WriteFile save a full dump and lets the dialog decide what
 * becomes of the object. DumpStack and GetErrorText append to a string the caller owns, so message
 * and file are put together from the same pieces. The sources of tick, notice and neighbourhood
 * text are optional and are tested before each use.
 */
#include "simulation/ObjectErrorReport.h"

#include <cstdio>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ResourceSource.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"

namespace tova {

const char* const kBuildText = "Automated build, code cut on Wed Jan  5 17:25:48 PST 2000. (x)";

namespace {

// Text beyond 95 characters is cut off by snprintf, which still ends the buffer with a zero. House
// 5 at tick 1200 gives "ObjectError_h05_t1200.txt".
std::string Format(const char* format, int32_t a, int32_t b = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// An object without a definition has the empty name, so a report can still be written for it.
std::string ObjectName(const cXObject& object) {
  return object.GetDefinition() != nullptr ? object.GetDefinition()->GetName() : std::string();
}

void AppendWords(std::string& out, const char* heading, const int16_t* words, int32_t count) {
  out += heading;
  for (int32_t i = 0; i < count; ++i) out += std::to_string(i) + " = " + std::to_string(words[i]) + "\n";
}

}  // namespace

void ObjectErrorReport::GetErrorText(const cXObject& object, std::string& text) {
  text += ObjectErrorMessage(object.GetErrorCode());
}

// Reads the frames without changing them. The error line is left out when the code is 0, so the
// dump also serves an object in good order.
void ObjectErrorReport::DumpStack(cXObject& object, std::string* out) {
  if (out == nullptr) return;
  std::string& s = *out;
  s += "Object id: " + std::to_string(object.GetId()) + " name: " + ObjectName(object) + "\n";
  s += "Stack size: " + std::to_string(object.FrameCount()) + "\n";
  if (object.GetErrorCode() != 0) {
    s += "Error: ";
    GetErrorText(object, s);
    s += "\n";
  }
  s += "Iterations: " + std::to_string(object.IterationCount()) + "\n";
  for (int32_t i = object.FrameCount() - 1; i >= 0; --i) {
    TreeStackFrame& f = *object.FrameAt(i);
    // The top bit of the stored id is masked off before the tree is looked up, so 0x9001 is looked
    // up and printed as 0x1001 (4097).
    const int32_t treeId = f.treeId & 0x7FFF;
    int32_t version = 0;
    std::string file;
    // A frame may have no behavior, and a behavior may lack the tree or its file: the version then
    // stays 0 and the file name empty, and the dump goes on.
    if (f.behavior != nullptr) {
      if (const TreeView tree = f.behavior->GetTree(treeId)) version = tree.Version();
      if (ResourceSource* source = f.behavior->GetFileForTree(treeId)) file = std::string(FileNamePart(source->GetPath()));
    }
    s += "  Frame " + std::to_string(i) + ":\n";
    s += "    Stack Object id: " + std::to_string(f.stackObject) + "\n";
    s += "    Node: " + std::to_string(f.node) + "\n";
    s += "    Tree: id " + std::to_string(treeId) + " name '" + TreeZaz::FrameTreeName(f) + "' version " +
         std::to_string(version) + "\n";
    s += "     from " + file + "\n";
    s += "    Prim state: " + std::to_string(f.primitiveState) + "\n";
    s += "    Params:";
    for (int32_t p = 0; p < f.paramCount; ++p) s += " " + std::to_string(f.Params()[p]);
    s += "\n    Locals:";
    for (int32_t l = 0; l < f.localCount; ++l) s += " " + std::to_string(f.Locals()[l]);
    s += "\n";
  }
}

// The persons are told first, while the object is still in the state they knew.
void ObjectErrorReport::ResetObject(cXObject& object) {
  if (personsNotice_) personsNotice_(object);
  object.Reset(0);
}

// Tries the working folder, then the user data folder if one is set, and returns the path of the
// first file saved, or an empty string when none could be. The whole text is built again for each
// try.
std::string ObjectErrorReport::WriteFile(cXObject& object, const std::string& message) {
  const int32_t tick = ticks_ ? ticks_() : 0;
  const std::string name = Format("ObjectError_h%02d_t%d.txt", house_, tick);
  std::vector<std::string> candidates = {working_ + "/" + name};
  if (!userData_.empty()) candidates.push_back(userData_ + (userData_.back() == '/' ? "" : "/") + name);
  for (const std::string& path : candidates) {
    std::string text = message + "\nBuild: " + kBuildText + "\n\n";
    DumpStack(object, &text);
    if (object.IsPerson()) {
      text += "\nPerson Data:\n";
      for (int32_t i = 0; i < kPersonDataWords; ++i) {
        const int16_t* word = object.GetPersonData(i);
        text += std::to_string(i) + " = " + std::to_string(word != nullptr ? *word : 0) + "\n";
      }
    }
    AppendWords(text, "\nData:\n", object.Data(), kObjectDataWords);
    AppendWords(text, "\nAttributes:\n", object.Attributes(), object.AttributeCount());
    AppendWords(text, "\nTemps:\n", object.Temps(), kTempCount);
    text += "\n";
    if (neighborhoodDump_) text += neighborhoodDump_();
    if (platform::SaveFileAtomically(path, text)) return path;
  }
  return {};
}

void ObjectErrorReport::ReportError(cXObject& object) {
  if ((object.GetStateFlags() & kStateInError) == 0) return;
  // Cleared before anything else happens, so one error is reported once even if this is called
  // again for the object.
  object.SetStateFlags(object.GetStateFlags() & ~kStateInError);
  if (object.GetErrorCode() == 0) return;
  if (observer_) observer_(object);
  ObjectModule* module = object.GetModule();
  if (module == nullptr || !module->GetShell().DebugObjects()) {
    ResetObject(object);
    return;
  }
  std::string message = "An error occurred in object \"" + ObjectName(object) + "\" #" +
                        std::to_string(object.GetId()) + ", \n";
  GetErrorText(object, message);
  // An empty path marks a failed save; the message then says so, and the dialog is still shown.
  lastFile_ = WriteFile(object, message);
  if (lastFile_.empty()) {
    message += " The stack trace could not be saved.";
  } else {
    message += " The stack trace is saved in \"" + lastFile_ + "\".";
  }
  lastMessage_ = message;
  if (dialog_ == nullptr) return;
  // The buttons stand in the order of Choice, since the index returned is compared with its
  // values. Cancel, like any other index, leaves the object as it is.
  const int32_t choice = dialog_->ShowModal("Object Error", message, {"Cancel", "Reset", "Delete"});
  if (choice == kReset) {
    ResetObject(object);
  } else if (choice == kDelete && module != nullptr) {
    module->DeleteObject(object.GetId());
  }
}

void ObjectErrorReport::ShowAssert(const std::string& text) {
  if (dialog_ != nullptr) dialog_->ShowMessageBox("XASSERT", text);
}

}  // namespace tova

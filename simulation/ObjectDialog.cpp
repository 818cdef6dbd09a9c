/*
 * Turns the eight operand bytes of a dialog request into a record, shows it through the shell and
 * keeps the answer as the record's state. FromRequest reads the flags, fills the texts, expands
 * their name tokens and only then chooses the picture, because the expansion reports the
 * definition whose picture may be wanted. Show builds the window from the finished record, and
 * OnResult takes the answer, which may arrive while Show is still running. The shell and the
 * button strings are static and shared by all records. A record can also go through a stream:
 * Blank makes an empty one and TransferRunState fills it.
 */
#include "simulation/ObjectDialog.h"

#include <cstdlib>

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ResFileSource.h"
#include "gamedata/UIStrings.h"
#include "resfile/ReconStream.h"
#include "resfile/StringSet.h"
#include "resfile/TypeCode.h"
#include "simulation/NameTokens.h"
#include "simulation/NodeVariables.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"

namespace tova {

namespace {

constexpr const char* kMissingString = "Missing string!!!";
constexpr const char* kEntryDefault = "Hello world";

// Not owned: a set handed in must stay alive until another one or null replaces it, since
// ButtonString reads it at each call.
const StringSet* gButtonStrings = nullptr;

const StringSet& LoadedButtonStrings() {
  static StringSet loaded;
  static bool tried = false;
  if (!tried) {
    // Marked before the load, so a failed load is not repeated on each later request for a
    // caption.
    tried = true;
    LoadUIStringSet(ObjectDialog::kButtonTable, "UIText", loaded, false);
  }
  return loaded;
}

// Entry n of table 301 of the file with its comment's mark: a comment
// beginning with "!" puts "*" in front. Empty when missing.
std::string TableString(ResourceSource* file, int32_t n) {
  // Number 0 in a request means that no text was given, and the empty answer lets the caller's
  // default take over.
  if (file == nullptr || n <= 0) return {};
  // Only a source backed by a file goes through a StringSet, because the mark needs the entry's
  // comment. Other sources give the plain text.
  if (auto* source = dynamic_cast<ResFileSource*>(file); source != nullptr && source->File() != nullptr) {
    StringSet set;
    set.SetSource(source->File(), ObjectDialog::kStringTable, TypeCode("STR#"), false, kLanguageCurrent);
    if (set.Load(false, true) != 0) return {};
    const char* text = set.GetString(n);
    if (text == nullptr || *text == '\0') return {};
    const char* comment = set.GetComment(n);
    // Text "Yes" with a comment starting with "!" becomes "*Yes". The text is copied here, before
    // the local set that holds it goes away.
    return (comment != nullptr && comment[0] == '!' ? "*" : "") + std::string(text);
  }
  return file->GetString(ObjectDialog::kStringTable, n).value_or(std::string());
}

}  // namespace

// Null goes back to the set that was loaded once; it does not read the table anew.
void ObjectDialog::SetButtonStrings(const StringSet* strings) { gButtonStrings = strings; }

std::string ObjectDialog::ButtonString(int32_t n) {
  const StringSet& set = gButtonStrings != nullptr ? *gButtonStrings : LoadedButtonStrings();
  const char* text = set.GetString(n);
  return text != nullptr ? text : std::string();
}

// Byte 5 is the kind, byte 1 the picture number, and byte 7 is packed: bit 0 is flagA_, bits 1 to
// 3 the picture source, bits 4 to 6 threeWayTemp_, and a clear bit 7 makes the dialog wait. For
// example 0xA9 sets flagA_, picks source 4, gives threeWayTemp_ 2 and does not wait.
std::unique_ptr<ObjectDialog> ObjectDialog::FromRequest(cXObject& me, TreeStackFrame& frame,
                                                        const std::array<uint8_t, 8>& bytes) {
  std::unique_ptr<ObjectDialog> r(new ObjectDialog(&me));
  r->definition_ = me.GetDefinition();
  r->kind_ = bytes[5];
  r->flagA_ = (bytes[7] & 1) != 0;
  r->waitFlag_ = (bytes[7] & 0x80) == 0;
  r->threeWayTemp_ = (bytes[7] >> 4) & 7;
  r->stackObject_ = frame.stackObject;
  r->tutorial_ = me.GetModule() != nullptr && me.GetModule()->GetTutorialObject() == &me;
  r->special_ = r->definition_ != nullptr && r->definition_->GetGUID() == kSpecialGuid;
  ResourceSource* file = nullptr;
  // The string numbers belong to the file the running tree came from, so that file is asked first
  // and the object's own file is only the fallback.
  if (frame.behavior != nullptr) file = frame.behavior->GetFileForTree(frame.TreeId());
  if (file == nullptr && me.GetBehavior() != nullptr) file = me.GetBehavior()->OwnFile();
  r->FillTexts(file, bytes);
  // Every text through the name tokens; the last definition they named
  // gives the picture of source 0.
  NameTokenValues values;
  for (std::string& text : r->texts_) text = ExpandNameTokens(text, me, frame, &values);
  r->FillPicture(me, frame, (bytes[7] >> 1) & 7, bytes[1], values.definition, file);
  return r;
}

// Each text falls back in turn from the table entry to the default for its kind and then to
// kMissingString, so none of the five is left empty. Captions a kind doesn't use get the fallback
// too, but Show adds no button for them. The kEntry text is not filled here; it holds what the
// player types.
void ObjectDialog::FillTexts(ResourceSource* file, const std::array<uint8_t, 8>& bytes) {
  std::array<std::string, kTextCount> defaults;
  if (definition_ != nullptr) defaults[kTitle] = definition_->GetCatalogName();
  switch (kind_) {
    case kChoice:
      defaults[kButton1] = ButtonString(3);
      defaults[kButton2] = ButtonString(4);
      break;
    case kThreeWay:
      defaults[kButton1] = ButtonString(3);
      defaults[kButton2] = ButtonString(4);
      defaults[kButton3] = ButtonString(2);
      break;
    default:
      defaults[kButton1] = ButtonString(1);
      break;
  }
  const std::array<uint8_t, 5> numbers = DialogTextNumbers(bytes.data());
  const std::pair<Text, uint8_t> numbered[] = {{kTitle, numbers[0]},
                                               {kButton1, numbers[1]},
                                               {kButton2, numbers[2]},
                                               {kButton3, numbers[3]},
                                               {kMessageText, numbers[4]}};
  for (const auto& [text, number] : numbered) {
    std::string s = TableString(file, number);
    if (s.empty()) s = defaults[static_cast<size_t>(text)];
    if (s.empty()) s = kMissingString;
    texts_[static_cast<size_t>(text)] = std::move(s);
  }
}

void ObjectDialog::FillPicture(cXObject& me, TreeStackFrame& frame, int32_t source, int32_t number,
                               ObjectDefinition* named, ResourceSource* file) {
  iDialogPictures* pictures = shell_ != nullptr ? shell_->Pictures() : nullptr;
  if (pictures == nullptr) return;
  cXObject* stack = me.GetModule() != nullptr ? me.GetModule()->GetObjectById(frame.stackObject) : nullptr;
  std::optional<DialogRect> part;
  // The source is three bits wide. Values without a case of their own, 1 and 5 to 7, leave the
  // dialog without a picture.
  switch (source) {
    case 0: {
      ObjectDefinition* d = named;
      // A definition named in the texts wins. Otherwise the stack object's master definition is
      // used, or its own when it has no master.
      if (d == nullptr && stack != nullptr && stack->GetDefinition() != nullptr) {
        d = stack->GetDefinition()->GetMasterDefinition();
        if (d == nullptr) d = stack->GetDefinition();
      }
      if (d != nullptr) picture_ = pictures->DefinitionPicture(*d);
      break;
    }
    case 2:
      picture_ = pictures->NeighbourPortrait(frame.stackObject);
      break;
    case 3:
      // The number is a single byte, so this reaches images 5000 to 5255.
      if (definition_ != nullptr) picture_ = pictures->FileImage(*definition_, number + 5000);
      break;
    case 4: {
      // "<word> <number>".
      const std::string text = TableString(file, number);
      const size_t space = text.find(' ');
      // Without a space the whole text is the word and the rest is empty, which is enough for
      // "rel" and "job"; the other words need a number.
      const std::string word = text.substr(0, space);
      const std::string rest = space == std::string::npos ? std::string() : text.substr(space + 1);
      char* end = nullptr;
      // Parsed wide so that a value such as 3000000000, too large for a signed 32-bit number,
      // still reaches the "guid" case intact. Text after the digits is ignored.
      const unsigned long long value = std::strtoull(rest.c_str(), &end, 10);
      const bool hasNumber = !rest.empty() && end != rest.c_str();
      if (word == "gz" && hasNumber) {
        picture_ = pictures->ImageByResId(static_cast<int32_t>(value));
        // Only the left quarter is shown: an image 400 wide gives columns 0 to 100.
        if (picture_) part = DialogRect{0, 0, picture_->width / 4, picture_->height};
      } else if (word == "gzi" && hasNumber) {
        picture_ = pictures->ImageByResId(static_cast<int32_t>(value));
      } else if (word == "my" && hasNumber && definition_ != nullptr) {
        picture_ = pictures->FileImage(*definition_, static_cast<int32_t>(value));
      } else if (word == "guid" && hasNumber) {
        picture_ = pictures->DefinitionPictureByGuid(static_cast<uint32_t>(value));
      } else if (word == "rel") {
        picture_ = pictures->RelationshipPortraits();
        // The middle fifth of the strip: a width of 500 gives columns 200 to 300.
        if (picture_) part = DialogRect{picture_->width * 2 / 5, 0, picture_->width * 3 / 5, picture_->height};
      } else if (word == "job") {
        picture_ = pictures->JobPicture();
      }
      break;
    }
    default:
      break;
  }
  if (picture_) pictureRect_ = part.value_or(picture_->Bounds());
}

// The answer taken for Escape and for a timeout: the last button of a waiting choice, otherwise
// the first result.
int32_t ObjectDialog::LastResult() const {
  if (!waitFlag_) return kFirst;
  return kind_ == kThreeWay ? kThird : kind_ == kChoice ? kSecond : kFirst;
}

void ObjectDialog::Show() {
  // Without a shell or a window the state stays 0, so the module's queue will try the record
  // again.
  if (shell_ == nullptr) return;
  window_ = shell_->CreateObjectDialog(*this);
  if (!window_) return;
  iObjectDialogWindow& w = *window_;
  const iDialogShell::Placement placement = shell_->GetDialogPlacement();
  w.SetPlacement(placement.mode, placement.x, placement.y, placement.rect);
  if (!special_) w.SetTitle(texts_[kTitle]);
  // A null part stands for the whole image, so the rectangle is passed only when it differs from
  // the bounds.
  if (picture_) w.SetPicture(*picture_, pictureRect_ == picture_->Bounds() ? nullptr : &pictureRect_);
  if (waitFlag_) {
    w.AddButton(texts_[kButton1], kFirst);
  } else {
    w.SetDefaultResult(kFirst, tutorial_ ? 31 : 0);
  }
  if (kind_ == kChoice || kind_ == kThreeWay) w.AddButton(texts_[kButton2], kSecond);
  if (kind_ == kThreeWay) w.AddButton(texts_[kButton3], kThird);
  w.SetMessage(texts_[kMessageText]);
  if (kind_ == kTextEntry) w.AddTextEntry(kEntryDefault, kEntryLength);
  // Left alone for 40 seconds, the dialog answers itself with the last result; tutorial dialogs
  // stay up.
  if (kind_ != kTutorialPage && !tutorial_) w.ChooseAfter(LastResult(), kAutoChoiceMs);
  w.BindKey(13, kFirst);
  w.BindKey(27, LastResult());
  // Space answers only a waiting dialog with a single button, so it can't pick one of several
  // choices.
  if (waitFlag_ && kind_ != kChoice && kind_ != kThreeWay) w.BindKey(32, kFirst);
  if (special_) w.SetTranslucent(true, kTranslucency);
  if (tutorial_) {
    if (const auto rect = shell_->TutorialWindowRect()) {
      w.PlaceBeside(shell_->TutorialWindowPlacement().value_or(*rect));
      shell_->AttachToTutorialWindow(w);
    }
  }
  // Must come before RunDialog: a modal run delivers its answer through OnResult before it
  // returns, and setting 1 afterwards would overwrite that answer.
  SetState(1);
  shell_->RunDialog(w, waitFlag_);
  // A dialog answered by now goes; one the shell left up beside the game
  // (a tutorial page) stays until it is answered or released.
  if (waitFlag_ && GetState() != 1) window_.reset();
}

std::unique_ptr<ObjectDialog> ObjectDialog::Blank(cXObject& asker) {
  std::unique_ptr<ObjectDialog> r(new ObjectDialog(&asker));
  r->definition_ = asker.GetDefinition();
  return r;
}

// Reads and writes through the same calls, so their order is the stored format. After a false
// answer the flags and texts may already be overwritten, and the record should be dropped.
bool ObjectDialog::TransferRunState(ReconStream& s) {
  int32_t state = GetState() == 1 ? kStateNew : GetState();
  // Read into copies first, so that unchecked numbers never reach the state or the kind.
  int32_t words[3] = {state, kind_, threeWayTemp_};
  s.SerializeLongs(words, 3);
  s.SerializeShorts(&stackObject_, 1);
  for (bool* flag : {&flagA_, &waitFlag_, &tutorial_, &special_}) s.SerializeBool(flag);
  for (std::string& text : texts_) s.SerializeString(text);
  if (!s.IsReading() || s.Failed()) return !s.Failed();
  // Unfinished: new, or answered and waiting for its tree.
  const bool stateKnown = words[0] == kStateNew || (words[0] >= kFirst && words[0] <= kThird);
  if (!stateKnown || words[1] < kMessage || words[1] > kTutorialPage || words[2] < 0 || words[2] > 7) {
    s.Fail();
    return false;
  }
  SetState(words[0]);
  kind_ = words[1];
  threeWayTemp_ = words[2];
  return true;
}

void ObjectDialog::Close() {
  window_.reset();
  ObjectDialogRecord::Close();
}

void ObjectDialog::OnResult(int32_t result) {
  // A late answer, such as one after Close, must not bring a finished record back.
  if (GetState() == kStateFinished) return;
  // The typed text lives in the window, so it is fetched while the window still exists.
  if (kind_ == kTextEntry && window_) texts_[kEntry] = window_->EnteredText();
  SetState(result);
  // Nobody waits for the answer of a dialog that let its tree go on.
  if (flagA_) SetState(kStateFinished);
}

}  // namespace tova

// The one door through which the game and its tools open their own files:
// data they read, saves, exports, web pages, options and kept copies they
// write. Only a regular file (or a link to one) passes. A named pipe would
// hold a reader or writer for ever, a device feeds what is no file, a folder
// or a link that leads nowhere is no file at all: the door opens without
// waiting (non-blocking), looks at what it opened before the first byte
// moves, and refuses anything else with a sentence naming the path and what
// stands there.
//
// A path the user names on a command line (a script, a picture dump, a
// tool's output) keeps its meaning instead: it may be a pipe, and a write
// may go through a link.
//
// With TOVA_OPEN_LOG set, every path that passes the door is added to that
// file ("read <path>" or "write <path>", absolute), so tests can learn from
// the game itself which files it opens.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Whose {
  kOwn,        // the game's own file: only a regular file, or a link to one
  kUserNamed,  // named by the user: a pipe or a link keeps its meaning
};

// What stands at `path` when it is no file the door lets through, in words:
// "a folder", "a named pipe", "a device", "a socket", "a link that leads
// nowhere", "a loop of links". Empty for a regular file, a link to one, or
// nothing at all. The path is found whatever its letter case.
std::string NotAFileKind(std::string_view path);

// "<path> is a named pipe, not a file" (no full stop), or empty when the
// path is a file or nothing.
std::string NotAFileSentence(std::string_view path);

// Opens the resolved path for reading and answers its descriptor, or -1.
// Anything but a regular file is refused for the game's own files; then
// `refusal` (when given) gets the sentence naming it. Nothing there at all
// leaves `refusal` empty.
int OpenForReading(const std::string& resolved, Whose whose = Whose::kOwn, std::string* refusal = nullptr);

// Opens the resolved path for writing with the open(2) flags and mode given;
// the same refusals as reading. A pipe the user named is opened only when a
// reader holds it (never waits for one).
int OpenForWriting(const std::string& resolved, int flags, unsigned mode, Whose whose = Whose::kOwn,
                   std::string* refusal = nullptr);

// The whole file, through the door; false (with `refusal` naming a file that
// is not one) when it cannot be read.
bool ReadWholeFile(std::string_view path, std::string& bytes, std::string* refusal = nullptr,
                   Whose whose = Whose::kOwn);

// A C stream through the door; `mode` is "r", "w" or "a", with or without
// "b". Null when refused (`refusal` naming it) or failed.
std::FILE* OpenFileStream(std::string_view path, const char* mode, std::string* refusal = nullptr,
                          Whose whose = Whose::kOwn);

// Whether `path` is a symbolic link to a folder within `root` (both taken
// where they really are): a walk of the root that followed it would meet
// the root's own files again under other names.
bool LinksBackInto(std::string_view path, std::string_view root);

// The door's refusals of the game's own files since the last call, each
// path once a run: the sentences, for a box that tells the player what no
// caller told in its own words.
std::vector<std::string> TakeRefusals();
// Refusals whose file name `told` names were told by their caller: they
// are not handed out by TakeRefusals.
void MarkRefusalsTold(std::string_view told);
// Adds a refusal made outside the door (a save whose target is no file).
void NoteRefused(const std::string& sentence, std::string_view path);

// Adds a path to the open log when one is asked for; `how` is "read" or
// "write". Writers that do not open the path itself (saves through a
// temporary) note their target here.
void NoteOpened(const char* how, std::string_view path);

}  // namespace platform

#include "platform/FileDoor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/File.h"
#include "platform/FileSystem.h"

namespace platform {

namespace {

// What the door refused, kept for the box that tells it.
struct Refusals {
  std::mutex guard;
  std::vector<std::pair<std::string, std::string>> pending;  // file name, sentence
  std::vector<std::string> seen;                             // paths refused this run
};

Refusals& TheRefusals() {
  static Refusals refusals;
  return refusals;
}

std::string LastPart(std::string_view path) {
  const size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The path as the player knows it: from the data root, without "./".
std::string Shown(const std::string& resolved) {
  std::string shown = resolved;
  while (shown.rfind("./", 0) == 0) shown.erase(0, 2);
  return shown;
}

std::string KindOf(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no file";
}

std::string KindAt(const std::string& resolved) {
  struct stat own {};
  if (lstat(resolved.c_str(), &own) != 0) return {};
  if (!S_ISLNK(own.st_mode)) return KindOf(own.st_mode);
  struct stat led {};
  if (stat(resolved.c_str(), &led) == 0) return KindOf(led.st_mode);
  return errno == ELOOP ? "a loop of links" : "a link that leads nowhere";
}

// A refusal leaves the descriptor closed and errno saying "no file here of
// the kind asked for", so callers that look at errno see no missing file.
int Refuse(int fd, const std::string& resolved, const std::string& kind, std::string* refusal,
           Whose whose = Whose::kOwn) {
  if (fd >= 0) close(fd);
  const std::string sentence = Shown(resolved) + " is " + kind + ", not a file";
  if (refusal) *refusal = sentence;
  if (whose == Whose::kOwn) NoteRefused(sentence, resolved);
  errno = EINVAL;
  return -1;
}

// The door opened without waiting; what it lets through is read and written
// as any file is.
int Settle(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK)) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// After a failed open: a link that leads nowhere stands there and is told;
// nothing at all is left for the caller to call missing.
int Failed(const std::string& resolved, std::string* refusal, Whose whose) {
  const int err = errno;
  if (err == ENOENT || err == ELOOP) {
    if (const std::string kind = KindAt(resolved); !kind.empty()) return Refuse(-1, resolved, kind, refusal, whose);
  }
  errno = err;
  return -1;
}

}  // namespace

std::string NotAFileKind(std::string_view path) {
  if (path.empty()) return {};
  return KindAt(ResolvePath(path));
}

std::string NotAFileSentence(std::string_view path) {
  if (path.empty()) return {};
  const std::string resolved = ResolvePath(path);
  const std::string kind = KindAt(resolved);
  return kind.empty() ? std::string() : Shown(resolved) + " is " + kind + ", not a file";
}

int OpenForReading(const std::string& resolved, Whose whose, std::string* refusal) {
  if (refusal) refusal->clear();
  // A pipe the user named is read as a pipe is: waiting for its writer.
  const int wait = whose == Whose::kUserNamed ? 0 : O_NONBLOCK;
  int fd;
  do {
    fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | wait);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(resolved, refusal, whose);
  struct stat st {};
  if (fstat(fd, &st) != 0) return Refuse(fd, resolved, "no file", refusal, whose);
  if (S_ISDIR(st.st_mode) || (whose == Whose::kOwn && !S_ISREG(st.st_mode)))
    return Refuse(fd, resolved, KindOf(st.st_mode), refusal, whose);
  NoteOpened("read", resolved);
  return Settle(fd);
}

int OpenForWriting(const std::string& resolved, int flags, unsigned mode, Whose whose, std::string* refusal) {
  if (refusal) refusal->clear();
  // Looked at before opening: creating through a link that leads nowhere
  // would make a file wherever it points.
  if (whose == Whose::kOwn) {
    if (const std::string kind = KindAt(resolved); !kind.empty()) return Refuse(-1, resolved, kind, refusal);
  }
  int fd;
  do {
    // Non-blocking: a pipe with no reader answers at once (ENXIO).
    fd = open(resolved.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENXIO) return Refuse(-1, resolved, "a named pipe with no reader", refusal, whose);
    return Failed(resolved, refusal, whose);
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) return Refuse(fd, resolved, "no file", refusal, whose);
  if (S_ISDIR(st.st_mode) || (whose == Whose::kOwn && !S_ISREG(st.st_mode)))
    return Refuse(fd, resolved, KindOf(st.st_mode), refusal, whose);
  NoteOpened("write", resolved);
  return Settle(fd);
}

bool ReadWholeFile(std::string_view path, std::string& bytes, std::string* refusal, Whose whose) {
  File file;
  const unsigned access = File::kRead | (whose == Whose::kUserNamed ? File::kUserNamed : 0u);
  const bool opened = file.Open(path, access, File::Disposition::kOpenExisting);
  if (refusal) *refusal = file.Refusal();
  bytes.clear();
  return opened && file.ReadToEnd(bytes);
}

std::FILE* OpenFileStream(std::string_view path, const char* mode, std::string* refusal, Whose whose) {
  if (refusal) refusal->clear();
  const std::string m = mode ? mode : "";
  const std::string resolved = ResolvePath(path);
  if (resolved.empty() || m.empty()) return nullptr;
  int fd = -1;
  if (m[0] == 'r') {
    fd = OpenForReading(resolved, whose, refusal);
  } else if (m[0] == 'w' || m[0] == 'a') {
    const FolderStamp before = StampFolderOf(resolved);
    const bool existed = access(resolved.c_str(), F_OK) == 0;
    fd = OpenForWriting(resolved, O_WRONLY | O_CREAT | (m[0] == 'w' ? O_TRUNC : O_APPEND), 0666, whose, refusal);
    if (fd >= 0 && !existed) NoteNameAdded(resolved, before);
  }
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, m.c_str());
  if (stream == nullptr) close(fd);
  return stream;
}

bool LinksBackInto(std::string_view path, std::string_view root) {
  std::string resolved = ResolvePath(path);
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat own {};
  if (lstat(resolved.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return false;
  char* const there = realpath(resolved.c_str(), nullptr);
  char* const base = realpath(root.empty() ? "." : ResolvePath(root).c_str(), nullptr);
  bool inside = false;
  if (there && base) {
    const std::string to = there, from = base;
    inside = to == from || (to.size() > from.size() && to.compare(0, from.size(), from) == 0 &&
                            (from == "/" || to[from.size()] == '/'));
  }
  std::free(there);
  std::free(base);
  return inside;
}

std::vector<std::string> TakeRefusals() {
  Refusals& r = TheRefusals();
  const std::lock_guard<std::mutex> hold(r.guard);
  std::vector<std::string> sentences;
  for (auto& [name, sentence] : r.pending) sentences.push_back(std::move(sentence));
  r.pending.clear();
  return sentences;
}

void MarkRefusalsTold(std::string_view told) {
  Refusals& r = TheRefusals();
  const std::lock_guard<std::mutex> hold(r.guard);
  std::erase_if(r.pending, [told](const auto& p) { return told.find(p.first) != std::string_view::npos; });
}

void NoteRefused(const std::string& sentence, std::string_view path) {
  Refusals& r = TheRefusals();
  const std::lock_guard<std::mutex> hold(r.guard);
  std::string key(path);
  while (key.rfind("./", 0) == 0) key.erase(0, 2);
  if (std::find(r.seen.begin(), r.seen.end(), key) != r.seen.end()) return;
  r.seen.push_back(key);
  r.pending.emplace_back(LastPart(path), sentence);
}

void NoteOpened(const char* how, std::string_view path) {
  const char* const log = std::getenv("TOVA_OPEN_LOG");
  if (log == nullptr || *log == '\0' || path.empty()) return;
  std::string line = std::string(how) + " ";
  if (path.front() != '/') line += CurrentDirectory() + "/";
  line.append(path);
  line += '\n';
  // One write per line with O_APPEND: threads and programs sharing the log
  // never tear each other's lines.
  static std::mutex guard;
  const std::lock_guard<std::mutex> hold(guard);
  const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  WriteFully(fd, line.data(), line.size());
  close(fd);
}

}  // namespace platform

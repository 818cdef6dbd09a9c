/*
 * Owns a file descriptor and gives reading, writing, seeking and sizing on it, with -1 or false
 * when no file is open. Open resolves the path, turns access and disposition into system flags,
 * checks what already stands there, and only then goes through the opening functions for reading
 * or writing. The transfers share one loop that finishes partial reads and writes, which the free
 * functions on bare descriptors use as well.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <istream>
#include <utility>

#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace platform {

File::~File() { Close(); }

// The empty mark is -1 because 0 is a valid descriptor.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

bool File::Open(std::string_view path, unsigned access, Disposition disposition) {
  Close();
  missing_ = false;
  refusal_.clear();
  const std::string resolved = ResolvePath(path);
  if (resolved.empty()) return false;
  const bool write = (access & kWrite) != 0;
  int flags = O_CLOEXEC;
  flags |= write ? ((access & kRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
  switch (disposition) {
    case Disposition::kCreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::kCreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case Disposition::kOpenExisting: break;
    case Disposition::kOpenAlways: flags |= O_CREAT; break;
    case Disposition::kTruncateExisting:
      // Truncating needs write access; without it the call fails before the disk is touched.
      if (!write) return false;
      flags |= O_TRUNC;
      break;
    default: return false;
  }
  struct stat before {};
  // Whether the name existed has to be learned before opening, since an open with O_CREAT may add
  // it.
  const bool existed = stat(resolved.c_str(), &before) == 0;
  if (existed) {
    if (S_ISDIR(before.st_mode)) {
      refusal_ = NotAFileSentence(resolved);
      if ((access & kUserNamed) == 0) NoteRefused(refusal_, resolved);
      return false;
    }
    // The read-only attribute holds for every user, root included.
    const bool modifies = write || (flags & O_TRUNC) != 0;
    // Mode 0444 has no write bit and is refused, while 0644 leaves 0200 and passes.
    if (modifies && (before.st_mode & 0222) == 0) return false;
  }
  // The folder is stamped before the open, so NoteNameAdded gets its state from before the new
  // name.
  const FolderStamp folderBefore = existed ? FolderStamp{} : StampFolderOf(resolved);
  const Whose whose = (access & kUserNamed) ? Whose::kUserNamed : Whose::kOwn;
  // Read access alone is not enough for the reading path: kOpenAlways may create the file, so it
  // goes through OpenForWriting.
  const bool plainRead = !write && (flags & (O_CREAT | O_TRUNC)) == 0;
  const int fd = plainRead ? OpenForReading(resolved, whose, &refusal_)
                           : OpenForWriting(resolved, flags, 0666, whose, &refusal_);
  if (fd < 0) {
    // A refusal is not a missing file, and errno is looked at only when no refusal was given.
    missing_ = refusal_.empty() && (errno == ENOENT || errno == ENOTDIR);
    return false;
  }
  if (!existed) NoteNameAdded(resolved, folderBefore);
  fd_ = fd;
  path_ = resolved;
  return true;
}

bool File::Close() {
  if (fd_ < 0) return false;
  const int rc = close(fd_);
  // The descriptor is forgotten even if close reports an error: Linux has released the number by
  // then, and a second close could hit a file opened since.
  fd_ = -1;
  return rc == 0;
}

namespace {

// Repeats a read or write call until `count` bytes moved, the end of the file,
// or an error; a partial transfer before an error still counts.
template <typename Step>
int64_t Transfer(size_t count, Step step) {
  // Asked for 10 bytes, with 6 moved by the first call, the second call starts at 6 and asks for
  // 4. If the file ends there, the result is 6. A count of 0 returns 0 without a call.
  size_t done = 0;
  while (done < count) {
    const ssize_t n = step(done);
    if (n < 0) {
      // A signal interrupted the call before any byte moved, so the same step is repeated.
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<int64_t>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

}  // namespace

int64_t ReadFully(int fd, void* buffer, size_t count) {
  char* bytes = static_cast<char*>(buffer);
  return Transfer(count, [&](size_t done) { return read(fd, bytes + done, count - done); });
}

int64_t WriteFully(int fd, const void* buffer, size_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  return Transfer(count, [&](size_t done) { return write(fd, bytes + done, count - done); });
}

// Appends from the current position to what `out` already holds. On an error the chunks read so
// far stay in `out`.
bool ReadToEnd(int fd, std::string& out) {
  // Room for the rest of a regular file at once, rather than regrowing (and
  // copying) the text many times over for a file of megabytes.
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && info.st_size > at) out.reserve(out.size() + static_cast<size_t>(info.st_size - at));
  }
  char chunk[16 * 1024];
  for (;;) {
    // An error after part of a chunk shows up as a short count, so only a count of 0 ends the loop
    // as success; the next call meets the error if it persists.
    const int64_t n = ReadFully(fd, chunk, sizeof chunk);
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(chunk, static_cast<size_t>(n));
  }
}

std::string ReadRest(std::istream& in) {
  std::string out;
  const std::streampos at = in.tellg();
  // A stream that has failed or cannot tell its position is read without a size hint.
  if (at != std::streampos(-1)) {
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    // A folder opened as a stream can tell an absurd size: a hint past this
    // is ignored and the reads alone decide.
    constexpr std::streamoff kLargestHint = std::streamoff{256} << 20;
    if (end != std::streampos(-1) && end > at && end - at <= kLargestHint)
      out.reserve(static_cast<size_t>(end - at));
    // A failed seek to the end sets the fail bit, which would turn the seek back into a no-op.
    in.clear();
    in.seekg(at);
  }
  // The last short read marks the stream as failed but still delivers bytes, so gcount decides.
  // With 100000 bytes left, the reads give 65536, 34464 and then 0.
  char chunk[64 * 1024];
  while (in.read(chunk, sizeof chunk), in.gcount() > 0) out.append(chunk, static_cast<size_t>(in.gcount()));
  return out;
}

int64_t File::Read(void* buffer, size_t count) { return fd_ < 0 ? -1 : ReadFully(fd_, buffer, count); }

int64_t File::Write(const void* buffer, size_t count) { return fd_ < 0 ? -1 : WriteFully(fd_, buffer, count); }

// The qualifier is needed because the member's name hides the free function.
bool File::ReadToEnd(std::string& out) { return fd_ >= 0 && platform::ReadToEnd(fd_, out); }

// pread leaves the file position alone, so this can be mixed with Read and Seek. The offset moves
// on by the bytes already done when a read comes back short.
int64_t File::ReadAt(void* buffer, size_t count, int64_t offset) const {
  if (fd_ < 0 || offset < 0) return -1;
  char* bytes = static_cast<char*>(buffer);
  return Transfer(count, [&](size_t done) {
    return pread(fd_, bytes + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
  });
}

int64_t File::WriteAt(const void* buffer, size_t count, int64_t offset) {
  if (fd_ < 0 || offset < 0) return -1;
  const char* bytes = static_cast<const char*>(buffer);
  return Transfer(count, [&](size_t done) {
    return pwrite(fd_, bytes + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
  });
}

int64_t File::Seek(int64_t offset, Origin origin) {
  if (fd_ < 0) return -1;
  int whence = SEEK_SET;
  if (origin == Origin::kCurrent) whence = SEEK_CUR;
  if (origin == Origin::kEnd) whence = SEEK_END;
  const off_t pos = lseek(fd_, static_cast<off_t>(offset), whence);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t File::Position() const {
  if (fd_ < 0) return -1;
  // Moving by 0 from the current place changes nothing and returns the position.
  const off_t pos = lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t File::Size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

// Growing fills the new part with zeros. The position ends at the new size, so a following Write
// appends there.
bool File::Truncate(int64_t size) {
  if (fd_ < 0 || size < 0) return false;
  if (ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
  return lseek(fd_, static_cast<off_t>(size), SEEK_SET) >= 0;
}

bool File::Flush() { return fd_ >= 0 && fsync(fd_) == 0; }

}  // namespace platform

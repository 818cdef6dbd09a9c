/*
 * Answers questions about the running process and its disk directly from the system: process id,
 * program path, free volume space and processor time.
 */
#include "platform/Process.h"

#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/FileSystem.h"

namespace platform {

uint32_t ProcessId() { return static_cast<uint32_t>(getpid()); }

std::string ExecutablePath() {
  std::vector<char> buffer(4096);
  for (int i = 0; i < 4; ++i) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    // readlink cuts a long path without saying so, and a result that fills the buffer may be cut.
    // Only a shorter one is accepted; the tries use 4096, 8192, 16384 and 32768 bytes.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    buffer.resize(buffer.size() * 2);
  }
  return std::string();
}

bool VolumeFreeBytes(std::string_view path, uint64_t& freeBytes) {
  const std::string native = ResolvePath(path);
  struct statvfs info {};
  int rc;
  do {
    rc = statvfs(native.c_str(), &info);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) return false;
  // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4096000.
  freeBytes = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
  return true;
}

double ProcessorSecondsWithChildren() {
  double seconds = 0;
  for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
    rusage usage{};
    // A query that fails adds nothing to the sum.
    if (getrusage(who, &usage) != 0) continue;
    for (const timeval& t : {usage.ru_utime, usage.ru_stime})
      seconds += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  }
  return seconds;
}

}  // namespace platform

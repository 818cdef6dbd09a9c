/*
 * Writes prefixed log entries to a file or standard error, or drops them. SetLogFacility chooses
 * the destination, Log passes its arguments to LogArgs, and LogArgs builds the whole entry before
 * writing it under the object's mutex. Misuse is mostly reported through Assert, as a message and
 * a -1 result. One shared instance is counted by AddUser and RemoveUser, which must be paired.
 */
#include "vekpatch/Common/VekLog.h"

#include <ctime>
#include <memory>
#include <vector>

#include "platform/FileDoor.h"
#include "platform/Process.h"

namespace vek {

namespace {

// Guards both the shared pointer and its user count.
std::mutex gSharedMutex;
VekLog* gShared = nullptr;
int gUsers = 0;

}  // namespace

VekLog::VekLog() { SetLogFacility(kStandardError); }

VekLog::~VekLog() { CloseFacility(facility_); }

// Does not stop the program; the -1 lets callers report and return in one statement.
int VekLog::Assert(const char* text) {
  assertion_ = text;
  std::fprintf(stderr, "VekPatch assertion failed: %s\n", text);
  return -1;
}

int VekLog::SetLogFacility(int facility, const char* fileName, int creationFlag) {
  if (facility == kNotChosen && facility_ == kNotChosen) throw 1;
  // Choosing the current facility again changes nothing, so a new file name given while already
  // logging to a file is not used.
  if (!firstSelection_ && facility == facility_) return 0;
  if (facility < 0 || facility > kNone) return Assert("Unknown facility in SetLogFacility");
  // This system keeps no Windows NT event log.
  if (facility == kEventLog) return Assert("Attempt to use Event Log on unsupported Windows OS");
  if (facility == kFile) {
    if (creationFlag != 0 && creationFlag != 1) return Assert("Invalid file creation flag specified");
    // Without a name the log is named after the process: process 4321 writes "4321.txt" in the
    // working folder.
    const std::string name = (fileName != nullptr && fileName[0] != '\0')
                                 ? std::string(fileName)
                                 : std::to_string(platform::ProcessId()) + ".txt";
    // The lock ends with this block, before CloseFacility below, which takes the same mutex.
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_ != nullptr) {
      std::fclose(file_);
      file_ = nullptr;
    }
    std::FILE* f = platform::OpenFileStream(name, creationFlag == 1 ? "wb" : "ab");
    // A failed open returns before facility_ is changed.
    if (f == nullptr) return -1;
    file_ = f;
    fileName_ = name;
  }
  if (!firstSelection_ && facility_ != kFile) CloseFacility(facility_);
  firstSelection_ = false;
  facility_ = static_cast<Facility>(facility);
  return 0;
}

int VekLog::CloseFacility(Facility facility) {
  switch (facility) {
    case kFile: {
      std::lock_guard<std::mutex> lock(mutex_);
      if (file_ != nullptr) std::fclose(file_);
      file_ = nullptr;
      return 0;
    }
    case kEventLog:
    case kStandardError:
    case kNone:
    case kNotChosen:
      return 0;
  }
  return Assert("Attempt to close invalid logging facility");
}

// Entries above the threshold are dropped and count as success. The caller keeps ownership of args
// and must still call va_end, as Log does.
int VekLog::LogArgs(int level, const char* format, va_list args) {
  if (level > threshold_) return 0;
  if (facility_ == kNotChosen) throw 1;

  std::string entry;
  bool anyField = false;
  // Puts ", " between fields but not before the first. Date, empty and process fields together
  // give "03/09/2024, , 4321", and ": " then closes the prefix.
  auto field = [&](const std::string& text) {
    if (anyField) entry += ", ";
    entry += text;
    anyField = true;
  };
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The _r form fills a local struct, so threads logging together do not share a buffer.
  localtime_r(&now, &local);
  char buf[32];
  if (prefixFlags_ & kPrefixDate) {
    std::snprintf(buf, sizeof buf, "%2.2d/%2.2d/%4.4d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    field(buf);
  }
  if (prefixFlags_ & kPrefixTime) {
    std::snprintf(buf, sizeof buf, "%2.2d:%2.2d:%2.2d", local.tm_hour, local.tm_min, local.tm_sec);
    field(buf);
  }
  if (prefixFlags_ & kPrefixEmpty) field("");
  if (prefixFlags_ & kPrefixProcess) field(std::to_string(platform::ProcessId()));
  if (anyField) entry += ": ";

  // Measured first, so an entry of any length is written whole and nothing
  // overruns.
  va_list measure;
  // Formatting consumes a va_list, so the measuring pass works on a copy and args stays fresh for
  // the real one.
  va_copy(measure, args);
  const int size = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (size < 0) return -1;
  // One byte more for the terminating zero, which vsnprintf writes but the entry leaves out.
  std::vector<char> text(static_cast<size_t>(size) + 1);
  std::vsnprintf(text.data(), text.size(), format, args);
  entry.append(text.data(), static_cast<size_t>(size));
  entry += lineEnd_;

  switch (facility_) {
    case kEventLog:
      return Assert("Attempt to use syslog/eventlog on unsupported version of Windows");
    case kFile: {
      std::lock_guard<std::mutex> lock(mutex_);
      if (file_ == nullptr || std::fwrite(entry.data(), 1, entry.size(), file_) != entry.size()) return -1;
      // Flushed after each entry, so what was logged has left the program's buffer if it ends
      // abruptly.
      std::fflush(file_);
      return 0;
    }
    case kStandardError: {
      std::lock_guard<std::mutex> lock(mutex_);
      // Printed through "%s", so a '%' in the finished entry is not taken as a format.
      std::fprintf(stderr, "%s", entry.c_str());
      return 0;
    }
    case kNone:
      return 0;
    case kNotChosen:
      break;
  }
  return Assert("Attempt to use unknown facility in LogArgs");
}

int VekLog::Log(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int rc = LogArgs(level, format, args);
  va_end(args);
  return rc;
}

// The first user creates the object. The reference is good until the last user calls RemoveUser,
// which deletes it; a later AddUser starts with a fresh log.
VekLog& VekLog::AddUser() {
  std::lock_guard<std::mutex> lock(gSharedMutex);
  if (gShared == nullptr) gShared = new VekLog();
  ++gUsers;
  return *gShared;
}

void VekLog::RemoveUser() {
  std::lock_guard<std::mutex> lock(gSharedMutex);
  // Surplus calls are ignored once the count is 0.
  if (gUsers > 0 && --gUsers == 0) {
    delete gShared;
    gShared = nullptr;
  }
}

}  // namespace vek

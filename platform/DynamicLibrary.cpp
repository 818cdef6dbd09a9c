/*
 * Wraps the system's loader calls so that a handle has one owner and a failure leaves its text in
 * the object. Open, Symbol, Close and KeepLoadedSince share one process-wide lock, since the
 * loader's state belongs to the process and not to one object.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// dlerror's text is per thread but is reset by every loader call; one lock
// keeps a failure and its message together when objects share a thread pool.
std::mutex& LoaderMutex() {
  static std::mutex m;
  return m;
}

std::string TakeError(const char* fallback) {
  // Reading dlerror also clears it, so the text is fetched once and copied.
  const char* e = dlerror();
  return e != nullptr ? std::string(e) : std::string(fallback);
}

}  // namespace

DynamicLibrary::~DynamicLibrary() { Close(); }

// The source is left with a null handle, so its destructor unloads nothing.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool DynamicLibrary::Open(std::string_view path) {
  // Close takes the loader lock itself and the mutex is not recursive, so this must come before
  // the lock below.
  Close();
  error_.clear();
  if (path.empty()) {
    error_ = "no library named";
    return false;
  }
  const std::string name(path);
  std::lock_guard<std::mutex> lock(LoaderMutex());
  // Drops any stale message, so that a text found after the call belongs to this call.
  dlerror();
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error_ = TakeError("the library could not be loaded");
    return false;
  }
  handle_ = handle;
  path_ = name;
  return true;
}

void DynamicLibrary::Close() {
  if (handle_ != nullptr) {
    std::lock_guard<std::mutex> lock(LoaderMutex());
    dlclose(handle_);
    handle_ = nullptr;
  }
  path_.clear();
}

void* DynamicLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) {
    error_ = "the library is not loaded";
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(LoaderMutex());
  dlerror();
  void* address = dlsym(handle_, name);
  // An entry whose address really is null counts as a failure too; dlerror then has no text and
  // the fallback is used.
  if (address == nullptr) {
    error_ = TakeError("no such entry");
    return nullptr;
  }
  return address;
}

}  // namespace platform

namespace platform {

std::vector<std::string> DynamicLibrary::LoadedFiles() {
  std::vector<std::string> files;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        // The main program is reported with an empty name and is left out.
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
        return 0;
      },
      &files);
  return files;
}

// Takes a list from LoadedFiles made before the libraries in question came in. LoadedFiles does
// not take the loader lock, so calling it while holding the lock cannot deadlock.
void DynamicLibrary::KeepLoadedSince(const std::vector<std::string>& before) {
  std::lock_guard<std::mutex> lock(LoaderMutex());
  for (const std::string& file : LoadedFiles()) {
    if (std::find(before.begin(), before.end(), file) != before.end()) continue;
    // Already loaded: this only marks it never to be unloaded, and the
    // count it takes is given back at once.
    if (void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

}  // namespace platform

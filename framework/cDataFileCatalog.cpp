/*
 * Turns a type code with a name or id into a file loaded into the caller's handle. The searching
 * opens go through OpenFirst, which walks types and directories, then Open, which builds file
 * names, then OpenPath, which reads. ListFiles works from the manager's listing instead:
 * ParseFileName reduces each file name to an id and a key, from which OpenListed later rebuilds
 * the path. The kind the handle has before the call decides whether it receives a manager file or
 * an in-memory stream.
 */
#include "framework/cDataFileCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sstream>

#include "framework/CTGFile.h"
#include "framework/CTGFileManager.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

namespace {

const uint32_t kAnyType = MakeTypeCode("****");

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  // The length test must come first: for a name shorter than the suffix the subtraction would wrap
  // and substr would throw.
  return name.size() >= suffix.size() &&
         platform::EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

// Does the file name carry the type's extension? "****" takes any name.
bool HasTypeExtension(const std::string& name, uint32_t type) {
  return type == kAnyType || EndsWithNoCase(name, TypeExtension(type));
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '\\' || directory.back() == '/') return directory + name;
  return directory + "\\" + name;
}

}  // namespace

uint32_t MakeTypeCode(const char* text) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) {
    const auto c = text != nullptr ? static_cast<unsigned char>(text[i]) : 0;
    // Stopping at the terminator keeps the loop from reading past a short text. The bytes not
    // reached stay zero, so "ab" gives 0x61620000 and null gives 0.
    if (c == 0) break;
    code |= static_cast<uint32_t>(c) << (24 - 8 * i);
  }
  return code;
}

uint32_t MakeTypeCodeFromNumber(uint32_t n) {
  if (n < 256) return n << 24;
  if (n <= 0xFFFF) return n << 16;
  if (n <= 0xFFFFFF) return n << 8;
  return n;
}

std::string TypeExtension(uint32_t type) {
  if (type == kAnyType) return ".*";
  std::string ext = ".";
  // The fourth character is left out, so codes that differ only there, such as "iff " and "iff2",
  // share the extension ".iff".
  for (int i = 0; i < 3; ++i) {
    const auto c = static_cast<char>(type >> (24 - 8 * i));
    if (c == '\0') break;
    ext += c;
  }
  return ext;
}

cDataFileHandle::~cDataFileHandle() { ReleaseFile(); }

void cDataFileHandle::ReleaseFile() {
  // A null manager stands for the global one. Clearing the pointer afterwards keeps a later
  // release, or the destructor, from closing the file twice.
  if (mFile != nullptr) {
    (mManager != nullptr ? *mManager : CTGFileManager::Global()).Close(mFile);
    mFile = nullptr;
  }
}

void cDataFileHandle::SetStream(std::istream* stream) {
  ReleaseFile();
  // Resetting a unique_ptr to the pointer it already holds would delete the stream and keep a
  // dangling pointer, so the same stream is left alone.
  if (stream != mStream.get()) mStream.reset(stream);
  mKind = kStream;
}

void cDataFileHandle::SetFile(CTGFile* file, CTGFileManager* manager) {
  mStream.reset();
  // This has to run before mManager is overwritten, so that the old file is closed by the manager
  // stored with it. Setting the same file again leaves it open.
  if (file != mFile) ReleaseFile();
  mFile = file;
  mManager = manager;
  mKind = kFile;
}

int32_t cDataFileList::Add(cDataFileListEntry entry) {
  for (const auto& e : mEntries) {
    // Directory and type are not compared, so the first entry added wins: a file in an earlier
    // directory hides one with the same id and key in a later one.
    if (e.id == entry.id && e.nameKey == entry.nameKey) return kDataFileAlreadyPresent;
  }
  mEntries.push_back(std::move(entry));
  return kDataFileOk;
}

// Splits a name at its "#id#" prefix: "#12#Chair.IFF" gives id 12 and the key "chair", a zero
// byte, "iff". Without a second '#' the whole name goes into the key and the id stays
// kNoDataFileId.
void cDataFileCatalog::ParseFileName(const std::string& fileName, int32_t* id, std::string* nameKey) {
  *id = kNoDataFileId;
  std::string rest = fileName;
  if (!fileName.empty() && fileName[0] == '#') {
    const size_t second = fileName.find('#', 1);
    if (second != std::string::npos) {
      const std::string digits = fileName.substr(1, second - 1);
      // Only a plain decimal number in range is an id; "#abc#" has none.
      const bool numeric = !digits.empty() && digits.size() <= 10 &&
                           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (numeric) {
        // At most ten digits reach this point, which a long long always holds, so the range test
        // sees the true value: 2147483647 is accepted, 2147483648 leaves the id unset.
        const long long value = std::strtoll(digits.c_str(), nullptr, 10);
        if (value <= INT32_MAX) *id = static_cast<int32_t>(value);
      }
      rest = fileName.substr(second + 1);
    }
  }
  for (char& c : rest) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '.') c = '\0';
  }
  *nameKey = rest;
}

CTGFileManager& cDataFileCatalog::Manager() const {
  return mManager != nullptr ? *mManager : CTGFileManager::Global();
}

int32_t cDataFileCatalog::RegisterType(uint32_t type) {
  if (mTypes.count(type) != 0) return kDataFileTypeRegistered;
  // Indexing the map creates the empty sub-type list that marks the type as registered; AddSubType
  // refuses types without one.
  mTypes[type];
  return kDataFileOk;
}

int32_t cDataFileCatalog::AddSubType(uint32_t type, uint32_t subType) {
  const auto it = mTypes.find(type);
  if (it == mTypes.end()) return kDataFileTypeUnknown;
  if (std::find(it->second.begin(), it->second.end(), subType) != it->second.end()) return kDataFileAlreadyPresent;
  it->second.push_back(subType);
  return kDataFileOk;
}

std::vector<uint32_t> cDataFileCatalog::SearchTypes(uint32_t type) const {
  const auto it = mTypes.find(type);
  // A type that is unregistered, or registered without sub-types, is searched as itself, so
  // registration matters only for types that have sub-types.
  if (it != mTypes.end() && !it->second.empty()) return it->second;
  return {type};
}

int32_t cDataFileCatalog::ListFiles(cDataFileList& list, const DirectoryList& directories, uint32_t type) {
  for (uint32_t t : SearchTypes(type)) {
    for (const std::string& directory : directories) {
      std::string dir = CTGFileManager::Normalize(directory.c_str());
      if (!dir.empty() && dir.back() != '\\') dir += '\\';
      CTGFindRecord record;
      // The step to the next record sits in the loop header, so each continue below still advances
      // the search.
      for (bool ok = Manager().FindFirst((dir + "*").c_str(), record); ok; ok = Manager().FindNext(record)) {
        if (!HasTypeExtension(record.name, t)) continue;
        // A folder by a data file's name stands where one was: told, as
        // the door tells a file opened that is none, not passed over.
        if (record.directoryFlag) {
          const std::string path = dir + record.name;
          platform::NoteRefused(platform::NotAFileSentence(path), path);
          continue;
        }
        cDataFileListEntry entry;
        entry.directory = dir;
        entry.type = t;
        ParseFileName(record.name, &entry.id, &entry.nameKey);
        list.Add(std::move(entry));  // a duplicate is skipped
      }
    }
  }
  return kDataFileOk;
}

int32_t cDataFileCatalog::OpenPath(cDataFileHandle& handle, const std::string& path) {
  try {
    // In both branches the handle is changed only after the data has been obtained, so a failed
    // open leaves its previous file or stream in place and OpenFirst can try the next candidate
    // with the same handle.
    if (handle.GetKind() == cDataFileHandle::kFile) {
      CTGFile* file = Manager().Open(path.c_str(), false);
      if (file == nullptr) return kDataFileNotFound;
      handle.SetFile(file, &Manager());
      handle.SetSize(static_cast<uint32_t>(file->GetSize()));
      return kDataFileOk;
    }
    // No look before the door: a pipe or a folder by the name is refused
    // there, in words the player is shown, not passed over as missing.
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return kDataFileNotFound;
    auto stream = std::make_unique<std::istringstream>(std::move(bytes));
    // The size is the position at the end of the stream; the stream is then rewound so that the
    // caller reads from the first byte.
    stream->seekg(0, std::ios::end);
    const std::streamoff size = stream->tellg();
    stream->seekg(0, std::ios::beg);
    if (size < 0 || !stream->good()) return kDataFileNotFound;
    // Ownership passes through a raw pointer here: release gives it up and SetStream puts it into
    // the handle's own unique_ptr.
    handle.SetStream(stream.release());
    handle.SetSize(static_cast<uint32_t>(size));
    return kDataFileOk;
  } catch (const std::bad_alloc&) {
    return kDataFileOutOfMemory;
  }
}

int32_t cDataFileCatalog::Open(cDataFileHandle& handle, uint32_t type, const std::string& directory, const char* name,
                               int32_t id) {
  const std::string ext = TypeExtension(type);
  const std::string idPrefix = id != kNoDataFileId ? "#" + std::to_string(id) + "#" : "";
  std::string foundName;
  int32_t foundId = id;
  // A name is tried first as it stands, then behind any id prefix. For "Chair" and 'iff ' that
  // means "Chair.iff", then the pattern "#*#Chair.iff"; a match such as "#12#Chair.iff" gives the
  // handle id 12.
  if (name != nullptr) {
    const std::string direct = JoinPath(directory, idPrefix + name + ext);
    if (OpenPath(handle, direct) == kDataFileOk) {
      handle.SetTypeCode(type);
      handle.SetName(name);
      handle.SetId(id);
      return kDataFileOk;
    }
    const auto found = platform::FindFiles(JoinPath(directory, "#*#" + std::string(name) + ext));
    auto file = std::find_if(found.begin(), found.end(), [](const auto& e) { return !e.isDirectory; });
    if (file == found.end()) return kDataFileNotFound;
    std::string key;
    // Only the id is wanted. The parsed key is dropped because the handle gets the name as the
    // caller wrote it.
    cDataFileCatalog::ParseFileName(file->name, &foundId, &key);
    foundName = name;
    const int32_t result = OpenPath(handle, JoinPath(directory, file->name));
    if (result != kDataFileOk) return result;
  } else {
    const auto found = platform::FindFiles(JoinPath(directory, idPrefix + "*" + ext));
    auto file = std::find_if(found.begin(), found.end(), [](const auto& e) { return !e.isDirectory; });
    if (file == found.end()) return kDataFileNotFound;
    // The search starts at index 1 to step over the leading '#'. From "#12#Chair.iff" the rest is
    // "Chair.iff", and cutting at the first '.' leaves "Chair" as the handle's name.
    const size_t second = file->name.find('#', 1);
    const std::string afterId = second == std::string::npos ? file->name : file->name.substr(second + 1);
    foundName = afterId.substr(0, afterId.find('.'));
    const int32_t result = OpenPath(handle, JoinPath(directory, file->name));
    if (result != kDataFileOk) return result;
  }
  handle.SetTypeCode(type);
  handle.SetName(foundName.c_str());
  handle.SetId(foundId);
  return kDataFileOk;
}

int32_t cDataFileCatalog::OpenFirst(cDataFileHandle& handle, const DirectoryList& directories, uint32_t type,
                                    const char* name, int32_t id) {
  // Sub-types are tried one level deep, as ListFiles lists them: a sub-type
  // that names its own type again cannot send the search round forever.
  for (uint32_t t : SearchTypes(type)) {
    // Directories form the inner loop, so an earlier sub-type found in the last directory is
    // preferred to a later sub-type in the first.
    for (const std::string& directory : directories) {
      const int32_t result = Open(handle, t, directory, name, id);
      if (result == kDataFileOk || result == kDataFileStop) return result;
    }
  }
  return kDataFileNotFound;
}

int32_t cDataFileCatalog::OpenByName(cDataFileHandle& handle, const DirectoryList& directories, uint32_t type,
                                     const char* name) {
  // Null must not be passed on, because Open takes a null name as a request to search by id.
  return OpenFirst(handle, directories, type, name != nullptr ? name : "", kNoDataFileId);
}

int32_t cDataFileCatalog::OpenById(cDataFileHandle& handle, const DirectoryList& directories, uint32_t type,
                                   int32_t id) {
  return OpenFirst(handle, directories, type, nullptr, id);
}

int32_t cDataFileCatalog::OpenListed(cDataFileHandle& handle, const cDataFileListEntry& entry) {
  std::string fileName = entry.nameKey;
  // Undoes the key's zero bytes: id 12 with "chair", zero, "iff" becomes "#12#chair.iff". The
  // original letter case is not restored.
  std::replace(fileName.begin(), fileName.end(), '\0', '.');
  if (entry.id != kNoDataFileId) fileName = "#" + std::to_string(entry.id) + "#" + fileName;
  const int32_t result = OpenPath(handle, JoinPath(entry.directory, fileName));
  if (result != kDataFileOk) return result;
  handle.SetTypeCode(entry.type);
  handle.SetName(entry.nameKey.c_str());  // the visible part: up to the first zero byte
  handle.SetId(entry.id);
  return kDataFileOk;
}

cDataFileCatalog& GetDataFileCatalog() {
  // Built on the first call, so other static objects may use it during their own construction.
  static cDataFileCatalog catalog;
  return catalog;
}

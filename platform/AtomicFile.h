// Whole-file saves that never leave a half-written file behind.
//
// The bytes go to a temporary file beside the target ("<name>.~tmp"), are
// flushed to the disk, and the temporary is renamed over the target; the folder
// is synced so the rename itself survives a power cut. Until the rename the old
// file is untouched, so any failure leaves it whole.
//
// The saver holds a lock on its temporary from creation to rename. A temporary
// nobody holds was left by a crash and is removed; one that is held belongs to
// another save of the same file (another thread or process), which is waited
// for, so two saves never write into or rename each other's temporary.
//
// A target that is a symbolic link saves the file the link leads to, and the
// link stays. The game's own files are only ever regular files: a pipe, a
// device or a link that leads nowhere in a save's place is refused, with a
// sentence naming it (FileDoor.h). A target the user named keeps its meaning:
// one that is not a regular file (a pipe, a device) cannot be replaced without
// losing what it is, so it is opened, truncated where that means anything,
// and written straight through; a failed write still fails the save.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileDoor.h"
#include "platform/FileSystem.h"

namespace platform {

class AtomicFile {
public:
    // Nothing touches the disk until Begin().
    explicit AtomicFile(std::filesystem::path target, Whose whose = Whose::kOwn);
    // An uncommitted save is abandoned: the temporary is removed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Removes a stale temporary, waits for another save of the same target to
    // end, and creates a fresh temporary held by this save.
    bool Begin();
    // Appends bytes to the temporary; may be called many times.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes, renames the temporary over the target and syncs the folder.
    bool Commit();
    // Drops the temporary; the target stays as it was.
    void Abort();

    // The first failure, naming the file and the step; empty while all is well.
    const std::string& Error() const { return mError; }
    const std::filesystem::path& Target() const { return mTarget; }
    const std::filesystem::path& TempPath() const { return mTemp; }
    // Whether the bytes go straight into the target (a pipe, a device) rather
    // than through a temporary; known once Begin() has looked at the target.
    bool WritesThrough() const { return mThrough; }

    // The temporary's fixed name for a target.
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);

private:
    bool Fail(const char* step, const std::filesystem::path& path, int err);
    // One try at owning the temporary: 1 owned, 0 try again, -1 failed.
    int TryCreateTemp(unsigned mode);
    // Opens a target that is not a regular file to write into it directly.
    bool BeginThrough();
    bool CommitThrough();

    std::filesystem::path mTarget;
    Whose mWhose;
    std::filesystem::path mFile;  // the file written: the target, or where its link leads
    FolderStamp mFolderBefore;  // the target's folder before the temporary was made
    std::filesystem::path mTemp;
    int mFd = -1;
    bool mFailed = false;
    bool mThrough = false;
    std::string mError;
};

// Saves `bytes` as the whole new content of `target`. On failure returns false,
// leaves any old file whole and, when `error` is given, describes the failure.
bool SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                        std::string* error = nullptr, Whose whose = Whose::kOwn);

}  // namespace platform

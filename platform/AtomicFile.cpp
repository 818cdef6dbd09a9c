#include "platform/AtomicFile.h"

#include "platform/File.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Makes the rename durable. Some file systems cannot sync a folder; the new
// content is already in place then, so that is not a failed save.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether `path` still names the file open as `fd` (it may have been removed or
// renamed since it was opened).
bool AtomicNamesOpenFile(const std::filesystem::path& path, int fd) {
    struct stat byName {}, byHandle {};
    if (::lstat(path.c_str(), &byName) != 0 || ::fstat(fd, &byHandle) != 0) return false;
    return byName.st_dev == byHandle.st_dev && byName.st_ino == byHandle.st_ino;
}

// The file a path leads to: the path itself unless it is a symbolic link, else
// wherever its chain of links ends (which may not exist yet). 0 or an errno.
int FollowLinks(const std::filesystem::path& path, std::filesystem::path& file) {
    file = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        std::string to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(file.c_str(), to.data(), to.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) >= to.size()) return ENAMETOOLONG;
        to.resize(static_cast<std::size_t>(n));
        std::filesystem::path next(to);
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return ELOOP;
}

// A reader that leaves a pipe half-read must fail the write with EPIPE, not
// end the whole program by SIGPIPE. The signal is held back on this thread
// for the write, and one it raised is taken before it is let through again.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&mPipe);
        sigaddset(&mPipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        mWasPending = sigismember(&pending, SIGPIPE) == 1;
        mHeld = pthread_sigmask(SIG_BLOCK, &mPipe, &mBefore) == 0;
    }
    ~PipeSignalHeld() {
        if (!mHeld) return;
        sigset_t pending;
        sigpending(&pending);
        if (!mWasPending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none {0, 0};
            int err = errno;
            sigtimedwait(&mPipe, nullptr, &none);
            errno = err;
        }
        pthread_sigmask(SIG_SETMASK, &mBefore, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

private:
    sigset_t mPipe {}, mBefore {};
    bool mWasPending = false;
    bool mHeld = false;
};

// How long a save waits for another save of the same file before giving up.
constexpr auto kAtomicWaitForOtherSave = std::chrono::seconds(10);

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path target, Whose whose)
    : mTarget(std::move(target)), mWhose(whose), mFile(mTarget), mTemp(TempPathFor(mTarget)) {}

AtomicFile::~AtomicFile() { Abort(); }

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".~tmp";
    return temp;
}

bool AtomicFile::Fail(const char* step, const std::filesystem::path& path, int err) {
    if (!mFailed) {
        mFailed = true;
        mError = std::string("cannot save \"") + mTarget.string() + "\": " + step + " \"" +
                 path.string() + "\" failed: " + std::strerror(err);
    }
    Abort();
    return false;
}

bool AtomicFile::Begin() {
    Abort();
    mFailed = false;
    mThrough = false;
    mError.clear();
    if (mTarget.filename().empty()) return Fail("naming", mTarget, EISDIR);
    // A folder and a loop of links fail below, in the words of the step.
    if (const std::string kind = NotAFileKind(mTarget.string());
        mWhose == Whose::kOwn && !kind.empty() && kind != "a folder" && kind != "a loop of links") {
        mFailed = true;
        mError = "cannot save \"" + mTarget.string() + "\": it is " + kind + ", not a file";
        NoteRefused(mTarget.string() + " is " + kind + ", not a file", mTarget.string());
        return false;
    }
    if (int err = FollowLinks(mTarget, mFile)) return Fail("following the link", mTarget, err);
    mTemp = TempPathFor(mFile);

    // The new file keeps the old one's permissions.
    mode_t mode = 0666;
    struct stat old {};
    bool hadOld = ::stat(mFile.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) {
        if (mWhose == Whose::kOwn) NoteRefused(NotAFileSentence(mTarget.string()), mTarget.string());
        return Fail("writing", mFile, EISDIR);
    }
    if (hadOld && !S_ISREG(old.st_mode)) return BeginThrough();
    if (hadOld) mode = old.st_mode & 07777;
    mFolderBefore = StampFolderOf(mFile.string());

    auto deadline = std::chrono::steady_clock::now() + kAtomicWaitForOtherSave;
    for (;;) {
        int step = TryCreateTemp(mode);
        if (step < 0) return false;
        if (step > 0) break;
        if (std::chrono::steady_clock::now() > deadline)
            return Fail("waiting for another save of", mTemp, EBUSY);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (hadOld) ::fchmod(mFd, mode);  // the umask must not narrow the old permissions
    NoteOpened("write", mTarget.string());
    return true;
}

bool AtomicFile::BeginThrough() {
    // Opening a pipe waits for its reader, as any writer of a pipe does.
    int fd = ::open(mFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Fail("opening", mFile, errno);
    mFd = fd;
    mThrough = true;
    NoteOpened("write", mTarget.string());
    return true;
}

int AtomicFile::TryCreateTemp(unsigned mode) {
    // O_EXCL: never write through a link someone placed at the temporary's name.
    int fd = ::open(mTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0) {
        // Between the create and the lock another saver may have taken the new
        // file for a crash's leftover and removed it: then start again.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && AtomicNamesOpenFile(mTemp, fd)) {
            mFd = fd;
            return 1;
        }
        ::close(fd);
        return 0;
    }
    if (errno != EEXIST) {
        Fail("creating", mTemp, errno);
        return -1;
    }

    // Something holds the name. Held by a live save: wait. Held by nobody: a
    // crash left it, and it is never worth keeping.
    int other = ::open(mTemp.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (other < 0) {
        if (errno == ENOENT) return 0;  // the other save just finished
        if (errno != ELOOP) {
            Fail("opening stale", mTemp, errno);
            return -1;
        }
        // A link at the temporary's name is removed, never followed.
        if (::unlink(mTemp.c_str()) != 0 && errno != ENOENT) {
            Fail("removing stale", mTemp, errno);
            return -1;
        }
        return 0;
    }
    int result = 0;
    if (::flock(other, LOCK_EX | LOCK_NB) == 0 && AtomicNamesOpenFile(mTemp, other)) {
        if (::unlink(mTemp.c_str()) != 0 && errno != ENOENT) {
            Fail("removing stale", mTemp, errno);
            result = -1;
        }
    }
    ::close(other);
    return result;
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (mFailed) return false;
    if (mFd < 0) return Fail("writing (not begun)", mTemp, EBADF);
    errno = 0;
    int64_t written;
    if (mThrough) {
        PipeSignalHeld held;
        written = WriteFully(mFd, data, size);
    } else {
        written = WriteFully(mFd, data, size);
    }
    if (written != static_cast<int64_t>(size))
        return Fail("writing", mThrough ? mFile : mTemp, errno != 0 ? errno : EIO);
    return true;
}

bool AtomicFile::Commit() {
    if (mFailed) return false;
    if (mFd < 0) return Fail("committing (not begun)", mTemp, EBADF);
    if (mThrough) return CommitThrough();
    if (::fsync(mFd) != 0) return Fail("flushing", mTemp, errno);
    // The lock is held through the rename, so no other save takes the
    // temporary for a leftover meanwhile.
    if (::rename(mTemp.c_str(), mFile.c_str()) != 0) return Fail("renaming", mTemp, errno);
    // The temporary came and went: the folder gained the target's name alone.
    NoteNameAdded(mFile.string(), mFolderBefore);
    int fd = mFd;
    mFd = -1;
    bool closed = ::close(fd) == 0;
    int closeError = errno;
    SyncFolder(mFile.parent_path());
    // The bytes were flushed before the rename; a failed close loses nothing,
    // but is still reported.
    if (!closed) return Fail("closing", mFile, closeError);
    return true;
}

bool AtomicFile::CommitThrough() {
    // A pipe or a terminal has nothing to flush (EINVAL); a device that does
    // reports its own failure here.
    if (::fsync(mFd) != 0 && errno != EINVAL && errno != EROFS) return Fail("flushing", mFile, errno);
    int fd = mFd;
    mFd = -1;
    if (::close(fd) != 0) return Fail("closing", mFile, errno);
    return true;
}

void AtomicFile::Abort() {
    if (mFd >= 0 && mThrough) {
        ::close(mFd);  // what was written is the reader's; there is nothing to undo
        mFd = -1;
    } else if (mFd >= 0) {
        // Still locked by this save, so the name is still this save's file.
        ::unlink(mTemp.c_str());
        ::close(mFd);
        mFd = -1;
    }
}

bool SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                        Whose whose) {
    AtomicFile file(target, whose);
    bool ok = file.Begin() && file.Write(bytes) && file.Commit();
    if (!ok && error) *error = file.Error();
    return ok;
}

}  // namespace platform

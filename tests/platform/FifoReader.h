// Named pipes for the tests of what writes through them (kept with the
// platform's tests, the one test folder that reaches the system directly).
// The far end of a named pipe, as a program reading a shell pipe would be: a
// thread of its own reads the pipe until every writer has closed it (or until
// `limit` bytes, then hangs up), and keeps what it read.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tova_test {

// A named pipe made at `path`; false when it could not be made.
inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

class FifoReader {
public:
    // The pipe is open for reading before this returns, so a writer never
    // waits for the reader; a writer of our own keeps the pipe's end away
    // until Finish(), so a writer that is slow to come is still read.
    explicit FifoReader(const std::filesystem::path& fifo, size_t limit = static_cast<size_t>(-1)) : mLimit(limit) {
        mRead = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (mRead >= 0) {
            mHold = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ::fcntl(mRead, F_SETFL, ::fcntl(mRead, F_GETFL) & ~O_NONBLOCK);
        }
        mThread = std::thread([this] { Read(); });
    }
    ~FifoReader() { Finish(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    // Call once the writer is done: the bytes it wrote (nothing when the
    // pipe was never written, or was replaced by something else).
    const std::string& Finish() {
        if (mHold >= 0) ::close(mHold);
        mHold = -1;
        if (mThread.joinable()) mThread.join();
        return mBytes;
    }

private:
    void Read() {
        if (mRead < 0) return;
        char chunk[4096];
        while (mBytes.size() < mLimit) {
            const ssize_t n = ::read(mRead, chunk, std::min(sizeof chunk, mLimit - mBytes.size()));
            if (n <= 0) break;
            mBytes.append(chunk, static_cast<size_t>(n));
        }
        ::close(mRead);
    }

    size_t mLimit;
    int mRead = -1;
    int mHold = -1;
    std::string mBytes;
    std::thread mThread;
};

}  // namespace tova_test

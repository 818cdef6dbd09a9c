// Copies a data root, or makes a test's own root from it cheaply.
// Games started on a data root save into it (options.iff written to
// "<name>.~tmp" and renamed over the old file; lots saved on quitting), so an
// entry listed a moment ago may be gone when it is copied. Those temporaries
// are skipped and entries that vanish mid-copy are left out; any other failure
// stops the copy and is returned. Files already at the destination are
// overwritten.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tova_test {

namespace copy_data_root_detail {

inline bool Vanished(const std::error_code& ec) {
    return ec == std::errc::no_such_file_or_directory;
}

inline bool IsSaveTemporary(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    return name.size() > 5 && name.ends_with(".~tmp");
}

// Reads the file through one open handle and writes each block as it comes:
// a save renamed over the name mid-copy leaves that handle on the whole old
// file. (The library's copy_file takes the size from the name, not the
// handle, and so may copy the new file cut to the old one's size.) Blocks,
// not characters: those cost seconds per data root in the sanitized tests.
inline std::error_code CopyOneFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::error_code ec;
        return std::filesystem::exists(from, ec) ? std::make_error_code(std::errc::io_error)
                                                 : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    static thread_local char block[1 << 16];
    while (out && (in.read(block, sizeof block) || in.gcount() > 0))
        out.write(block, static_cast<std::streamsize>(in.gcount()));
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    out.close();
    return out ? std::error_code() : std::make_error_code(std::errc::io_error);
}

inline std::error_code CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return ec;
    fs::directory_iterator it(from, ec);
    if (ec) return Vanished(ec) ? std::error_code() : ec;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return Vanished(ec) ? std::error_code() : ec;
        const fs::path source = it->path();
        if (IsSaveTemporary(source)) continue;
        const fs::path target = to / source.filename();
        const fs::file_status status = fs::symlink_status(source, ec);
        if (ec) {
            if (Vanished(ec)) continue;
            return ec;
        }
        if (fs::is_directory(status)) {
            if (std::error_code failed = CopyFolder(source, target)) return failed;
        } else if (fs::is_symlink(status)) {
            const fs::path link = fs::read_symlink(source, ec);
            if (ec) {
                if (Vanished(ec)) continue;
                return ec;
            }
            fs::remove(target, ec);
            fs::create_symlink(link, target, ec);
            if (ec) return ec;
        } else if (std::error_code failed = CopyOneFile(source, target)) {
            if (!Vanished(failed)) return failed;
        }
        ec.clear();
    }
    if (ec && !Vanished(ec)) return ec;
    return {};
}

// The folders of a data root that the game only ever reads (pictures, sounds,
// music, skins, animations): most of a root's files. Everything else (the
// player's UserData, GameData that the console's tuning commands write, files
// the game leaves at the root) may be written.
inline bool OnlyReadByTheGame(const std::filesystem::path& topFolder) {
    static const char* const kReadOnly[] = {"Animation", "Music", "Skins", "SoundData", "Textures", "UIGraphics"};
    const std::string name = topFolder.filename().string();
    for (const char* folder : kReadOnly)
        if (name == folder) return true;
    return false;
}

inline std::error_code CheckRoot(const std::filesystem::path& from) {
    std::error_code ec;
    if (!std::filesystem::is_directory(from, ec)) return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return {};
}

}  // namespace copy_data_root_detail

// The folder `from` copied into `to` (made when missing); an empty code on
// success. Only entries inside the root may vanish: a missing root fails.
inline std::error_code CopyDataRoot(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (std::error_code ec = copy_data_root_detail::CheckRoot(from)) return ec;
    return copy_data_root_detail::CopyFolder(from, to);
}

// A data root of the caller's own at `to`, made from `from` cheaply: the
// folders the game writes are copied, those it only reads are links to the
// starter root's. Whatever the game writes lands in the copies; a write into
// a linked folder would reach the starter root, which the test run's guard
// (tests/support/DataRootStamp.cmake) reports. A test that writes into a
// read-only folder itself needs CopyDataRoot instead.
inline std::error_code MakeOwnDataRoot(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    using namespace copy_data_root_detail;
    if (std::error_code ec = CheckRoot(from)) return ec;
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return ec;
    const fs::path absolute = fs::absolute(from, ec);
    if (ec) return ec;
    for (fs::directory_iterator it(absolute, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path source = it->path();
        const fs::path target = to / source.filename();
        std::error_code failed;
        const fs::file_status status = fs::symlink_status(source, failed);
        if (!failed && fs::is_directory(status) && OnlyReadByTheGame(source))
            fs::create_directory_symlink(source, target, failed);
        else if (!failed && fs::is_directory(status))
            failed = CopyFolder(source, target);
        else if (!failed && !IsSaveTemporary(source))
            failed = CopyOneFile(source, target);
        if (failed && !Vanished(failed)) return failed;
    }
    return ec && !Vanished(ec) ? ec : std::error_code();
}

// The build's own starter data root, build/<config>/data.
inline std::filesystem::path StarterDataRoot() {
    return std::filesystem::path(TOVA_BIN_DIR) / ".." / "data";
}

}  // namespace tova_test

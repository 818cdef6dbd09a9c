// Copies a data root that other test programs may be using at the same time.
// Games started on the build's own data root save into it (options.iff
// written to "<name>.~tmp" and renamed over the old file), so an entry listed
// a moment ago may be gone when it is copied. Those temporaries are skipped
// and entries that vanish mid-copy are left out; any other failure stops the
// copy and is returned. Files already at the destination are overwritten.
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

// Reads the file through one open handle and writes what it read: a save
// renamed over the name mid-copy leaves that handle on the whole old file.
// (A size taken before the copy would not match the file then opened.)
inline std::error_code CopyOneFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::error_code ec;
        return std::filesystem::exists(from, ec) ? std::make_error_code(std::errc::io_error)
                                                 : std::make_error_code(std::errc::no_such_file_or_directory);
    }
    // Read in blocks: a character at a time cost seconds per data root in
    // the unoptimised, sanitized test code.
    std::string bytes;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::make_error_code(std::errc::io_error);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

}  // namespace copy_data_root_detail

// The folder `from` copied into `to` (made when missing); an empty code on
// success. Only entries inside the root may vanish: a missing root fails.
inline std::error_code CopyDataRoot(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    if (!std::filesystem::is_directory(from, ec))
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    return copy_data_root_detail::CopyFolder(from, to);
}

// The build's own starter data root, build/<config>/data.
inline std::filesystem::path StarterDataRoot() {
    return std::filesystem::path(TOVA_BIN_DIR) / ".." / "data";
}

}  // namespace tova_test

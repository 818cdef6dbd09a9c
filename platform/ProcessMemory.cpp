/*
 * Turns the process files under /proc/self into regions, counters and a list of resident pages.
 * The live source does the raw reading; the parsers see only texts and presence bits from
 * whichever source they are given. ReadMemoryRegions fetches the texts and passes them to
 * ParseMemoryMaps, and ReadResidentPages builds on that region list, asking the source which pages
 * of each region are present. The texts are read one after another while the process runs, so they
 * need not agree exactly, and the parser allows for that.
 */
#include "platform/ProcessMemory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/PageMemory.h"

namespace platform {
namespace {

// Streams to the end of the file instead of asking for its length first, because files under /proc
// report a size of 0.
bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

class LiveMemorySource : public iProcessMemorySource {
public:
    bool ReadText(const std::string& name, std::string& text) override {
        // Only these three names are joined to the path; any other fails without opening a file.
        if (name != "maps" && name != "smaps" && name != "status") return false;
        return ReadWholeFile("/proc/self/" + name, text);
    }
    // The page map holds one 64-bit word per page, indexed by page number, and bit 63 says whether
    // the page is in memory. Words are fetched in blocks of up to 4096, so a large region needs no
    // buffer of its own size.
    bool ReadPresence(uint64_t address, uint64_t count, std::vector<bool>& present) override {
        const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const uint64_t page = PageSize();
        present.assign(count, false);
        std::vector<uint64_t> words(4096);
        bool ok = true;
        for (uint64_t done = 0; done < count && ok;) {
            const uint64_t n = std::min<uint64_t>(words.size(), count - done);
            // With 4096-byte pages, address 0x5000 is page 5, whose word starts at byte 40 of the
            // page map.
            const off_t at = static_cast<off_t>((address / page + done) * 8);
            const ssize_t got = pread(fd, words.data(), n * 8, at);
            // A short read counts as failure, since the pages it left out would otherwise pass for
            // absent ones. On failure present may be partly filled.
            if (got != static_cast<ssize_t>(n * 8)) {
                ok = false;
                break;
            }
            for (uint64_t i = 0; i < n; ++i) present[done + i] = (words[i] >> 63) != 0;
            done += n;
        }
        close(fd);
        return ok;
    }
    bool ReadPageFaults(uint64_t& faults) override {
        rusage usage{};
        if (getrusage(RUSAGE_SELF, &usage) != 0) return false;
        faults = static_cast<uint64_t>(usage.ru_minflt) + static_cast<uint64_t>(usage.ru_majflt);
        return true;
    }
    // Reading through /proc/self/mem makes the kernel do the access, so a bad address gives an
    // error from pread rather than a signal. A partial read returns false, though out may already
    // hold some bytes.
    bool ReadMemory(uint64_t address, void* out, size_t bytes) override {
        const int fd = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const ssize_t got = pread(fd, out, bytes, static_cast<off_t>(address));
        close(fd);
        return got == static_cast<ssize_t>(bytes);
    }
};

// The whole text must be hexadecimal digits: "7f2c" gives 32556, while "0x7f" fails because
// parsing stops at the x.
bool ParseHex(std::string_view text, uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

// "Rss:    1234 kB" → 1234 * 1024.
bool ParseKilobytes(std::string_view rest, uint64_t& bytes) {
    // from_chars does not skip blanks itself, so the padding before the number has to be passed
    // over here.
    size_t i = 0;
    while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
    uint64_t kb = 0;
    const auto [end, ec] = std::from_chars(rest.data() + i, rest.data() + rest.size(), kb);
    if (ec != std::errc()) return false;
    bytes = kb * 1024;
    // The unit is required as well: a number without "kB" after it fails, even though bytes has
    // been set by then.
    return std::string_view(end, rest.data() + rest.size() - end).find("kB") != std::string_view::npos;
}

// One "maps" line: "start-end perms offset dev inode [name]".
bool ParseMapsLine(const std::string& line, MemoryRegion& region) {
    std::istringstream words(line);
    std::string range, perms, offset, device, inode;
    if (!(words >> range >> perms >> offset >> device >> inode)) return false;
    // For "00400000-0040b000 r-xp 00000000 08:01 42 /bin/x" the range splits at the dash into
    // start 0x400000 and end 0x40b000, a size of 0xb000 bytes.
    const size_t dash = range.find('-');
    if (dash == std::string::npos || perms.size() != 4) return false;
    if (!ParseHex(std::string_view(range).substr(0, dash), region.start) ||
        !ParseHex(std::string_view(range).substr(dash + 1), region.end) || region.end < region.start)
        return false;
    if (!ParseHex(offset, region.offset)) return false;
    region.readable = perms[0] == 'r';
    region.writable = perms[1] == 'w';
    region.executable = perms[2] == 'x';
    // The fourth letter is 's' for a shared mapping and 'p' for a private one.
    region.shared = perms[3] == 's';
    std::string name;
    // Takes the rest of the line rather than one more word, so a file name containing spaces stays
    // whole. Anonymous regions have nothing here and get an empty name.
    std::getline(words, name);
    const size_t first = name.find_first_not_of(' ');
    region.name = first == std::string::npos ? std::string() : name.substr(first);
    return true;
}

// Tells a region line from a size line in the detailed map: "00400000-0040b000 r-xp" has a dash
// before its first space, "Rss:    12 kB" has none.
bool IsMapsLine(const std::string& line) {
    const size_t dash = line.find('-');
    const size_t space = line.find(' ');
    return dash != std::string::npos && space != std::string::npos && dash < space;
}

}  // namespace

iProcessMemorySource& LiveProcessMemory() {
    static LiveMemorySource source;
    return source;
}

std::optional<std::vector<MemoryRegion>> ParseMemoryMaps(const std::string& maps, const std::string* smaps,
                                                         std::string* error) {
    std::vector<MemoryRegion> regions;
    std::istringstream lines(maps);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty()) continue;
        MemoryRegion region;
        if (!ParseMapsLine(line, region)) {
            if (error) *error = "maps:" + std::to_string(number) + ": not a region line";
            return std::nullopt;
        }
        regions.push_back(std::move(region));
    }
    if (smaps == nullptr) return regions;
    // The detailed map repeats each region's line, followed by its sizes.
    std::istringstream detail(*smaps);
    // Points into regions, which must not grow from here on or the pointer would dangle. It is
    // null while the size lines belong to a region that the first text did not list.
    MemoryRegion* current = nullptr;
    size_t next = 0;
    for (int number = 1; std::getline(detail, line); ++number) {
        if (IsMapsLine(line)) {
            MemoryRegion parsed;
            if (!ParseMapsLine(line, parsed)) {
                if (error) *error = "smaps:" + std::to_string(number) + ": not a region line";
                return std::nullopt;
            }
            current = nullptr;
            // Both texts list regions in address order; a region that came
            // or went between the two reads is skipped.
            while (next < regions.size() && regions[next].start < parsed.start) ++next;
            // With regions at 0x1000 and 0x3000, a detailed entry at 0x2000 leaves next on 0x3000
            // without a match and its sizes are dropped; the entry at 0x3000 then matches. Since
            // next only moves forward, the two lists are merged in one pass.
            if (next < regions.size() && regions[next].start == parsed.start) current = &regions[next];
            continue;
        }
        if (current == nullptr) continue;
        uint64_t bytes = 0;
        // Shared size is the sum of the clean and dirty lines, hence the adding below. A size line
        // that does not parse is passed over and leaves the region's value as it was.
        if (line.rfind("Rss:", 0) == 0 && ParseKilobytes(std::string_view(line).substr(4), bytes))
            current->residentBytes = bytes;
        else if (line.rfind("Shared_Clean:", 0) == 0 && ParseKilobytes(std::string_view(line).substr(13), bytes))
            current->sharedBytes += bytes;
        else if (line.rfind("Shared_Dirty:", 0) == 0 && ParseKilobytes(std::string_view(line).substr(13), bytes))
            current->sharedBytes += bytes;
    }
    return regions;
}

std::optional<std::vector<MemoryRegion>> ReadMemoryRegions(iProcessMemorySource& source, bool detailed,
                                                           std::string* error) {
    std::string maps, smaps;
    if (!source.ReadText("maps", maps)) {
        if (error) *error = "cannot read the process's memory map";
        return std::nullopt;
    }
    if (detailed && !source.ReadText("smaps", smaps)) {
        if (error) *error = "cannot read the process's detailed memory map";
        return std::nullopt;
    }
    return ParseMemoryMaps(maps, detailed ? &smaps : nullptr, error);
}

// Picks four sizes out of the "status" text by key and ignores other lines. A listed key with a
// bad value fails the whole call, and so does a text without VmRSS; the other three sizes stay 0
// when their lines are missing.
std::optional<MemoryCounters> ReadMemoryCounters(iProcessMemorySource& source, std::string* error) {
    std::string status;
    if (!source.ReadText("status", status)) {
        if (error) *error = "cannot read the process's status";
        return std::nullopt;
    }
    MemoryCounters counters;
    bool sawResident = false;
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        uint64_t* field = key == "VmHWM"    ? &counters.peakWorkingSet
                          : key == "VmRSS"  ? &counters.workingSet
                          : key == "VmSize" ? &counters.virtualSize
                          : key == "VmPeak" ? &counters.peakVirtualSize
                                            : nullptr;
        if (field == nullptr) continue;
        if (!ParseKilobytes(std::string_view(line).substr(colon + 1), *field)) {
            if (error) *error = "status: bad value of " + key;
            return std::nullopt;
        }
        // Comparing addresses notes that the line just parsed was VmRSS, even if its value was 0.
        sawResident |= field == &counters.workingSet;
    }
    if (!sawResident) {
        if (error) *error = "status: no resident size";
        return std::nullopt;
    }
    // Missing fault counts are not an error: the sizes are still returned, with 0 faults.
    if (!source.ReadPageFaults(counters.pageFaults)) counters.pageFaults = 0;
    return counters;
}

std::optional<std::vector<uint64_t>> ReadResidentPages(iProcessMemorySource& source, uint64_t largestRegion,
                                                       std::string* error) {
    std::optional<std::vector<MemoryRegion>> regions = ReadMemoryRegions(source, false, error);
    if (!regions) return std::nullopt;
    const uint64_t page = PageSize();
    std::vector<uint64_t> entries;
    std::vector<bool> present;
    for (const MemoryRegion& region : *regions) {
        // The [vsyscall] page lies in the kernel's part of the address space, which the page map
        // does not cover, so asking for it would fail the whole listing.
        if (region.Size() == 0 || region.Size() > largestRegion || region.name == "[vsyscall]") continue;
        // Regions with no access rights at all are only reserved address space and are left out.
        if (!region.readable && !region.writable && !region.executable) continue;
        const uint64_t count = region.Size() / page;
        if (!source.ReadPresence(region.start, count, present)) {
            if (error) *error = "cannot read the process's page map";
            return std::nullopt;
        }
        // Write access is tested before execute, so a region with both is listed as writable.
        uint32_t attributes = region.writable ? (region.shared ? kPageReadWrite : kPageCopyOnWrite)
                              : region.executable ? kPageExecutable
                                                  : kPageReadOnly;
        // A private writable mapping of a file is copied on write; anonymous
        // memory is plain read-write.
        if (attributes == kPageCopyOnWrite && !region.IsFile()) attributes = kPageReadWrite;
        if (region.shared) attributes |= kPageShared;
        // Region starts are page-aligned, so the low 12 bits are free for the attributes. With
        // 4096-byte pages, the third page of a private writable file mapping at 0x10000 is 0x12000
        // | 5 = 0x12005; in a shared writable one it is 0x12000 | 0x104 = 0x12104.
        for (uint64_t i = 0; i < count && i < present.size(); ++i)
            if (present[i]) entries.push_back((region.start + i * page) | attributes);
    }
    return entries;
}

}  // namespace platform

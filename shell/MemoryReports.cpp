/*
 * Writes reports on the process's memory: a log of how the resident pages changed between trace
 * points, a table of working set sizes, sums of committed memory and a hex dump of writable
 * regions. Start opens the files and takes the first snapshot; each Trace compares a new snapshot
 * with the last one, then replaces it; End closes and frees everything. A snapshot is a block of
 * pages with a header and one entry per resident page, and Compare consumes both blocks it is
 * given. The free functions at the end forward to one shared MemoryReports object.
 */
#include "shell/MemoryReports.h"

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <vector>

#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "platform/PageMemory.h"
#include "platform/Process.h"
#include "shell/CProcessHeaps.h"

namespace shell {
namespace {

// Regions larger than this are the reservations of memory checkers, never
// the game's own pages.
constexpr uint64_t kLargestScannedRegion = 1ull << 30;
// The low twelve bits of a page entry hold its attributes and the remaining bits its address, so
// masking with this or its complement separates the two.
constexpr uint64_t kAttributeBits = 0xFFF;
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string VFormat(const char* format, va_list args) {
    // The first vsnprintf uses up the argument list, so a second pass for long text needs its own
    // copy. Each way out must end that copy.
    va_list again;
    va_copy(again, args);
    char small[1024];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (n < 0) {
        va_end(again);
        return text;
    }
    // The length returned leaves out the terminating zero: 1023 characters fit the buffer, 1024 do
    // not. The long path makes room for the zero and then trims it off.
    if (static_cast<size_t>(n) < sizeof small) {
        text.assign(small, static_cast<size_t>(n));
    } else {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return text;
}

// A null file is accepted, which lets Start and Trace write without checking whether their files
// could be opened. Flushing after each text hands it to the system at once, so it is not lost in
// the stream's buffer if the process dies.
void WriteText(std::FILE* file, const std::string& text) {
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

// The program file's change time stands for its build time: "Jan  5 2000"
// and "17:53:28".
std::pair<std::string, std::string> ProgramBuildTime() {
    // The change time is in nanoseconds and is cut to whole seconds. If the program file's status
    // cannot be read, the time falls back to 0, the start of the Unix epoch in local time.
    const std::optional<platform::FileStatus> status = platform::GetFileStatus(platform::ExecutablePath());
    std::time_t when = status ? static_cast<std::time_t>(status->modifiedNs / 1000000000) : 0;
    std::tm t{};
    localtime_r(&when, &t);
    return {FormatText("%s %2d %d", kMonthNames[t.tm_mon % 12], t.tm_mday, t.tm_year + 1900),
            FormatText("%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec)};
}

// Needs regions sorted by start and not overlapping. It finds the first region starting beyond the
// address and steps back one. With regions 0x1000-0x3000 and 0x5000-0x6000, address 0x2FFF is in
// the first, while 0x3000 gives null because an end is exclusive.
const platform::MemoryRegion* RegionOf(const std::vector<platform::MemoryRegion>& regions, uint64_t address) {
    auto it = std::upper_bound(regions.begin(), regions.end(), address,
                               [](uint64_t a, const platform::MemoryRegion& r) { return a < r.start; });
    if (it == regions.begin()) return nullptr;
    --it;
    return address < it->end ? &*it : nullptr;
}

std::string AttributeText(uint64_t entry) {
    const uint64_t bits = entry & kAttributeBits;
    std::string text;
    // The combined value 5 must be tested before bit 1 alone, or a copy-on-write page would read
    // as "RO". The shared mark is added independently of the access text.
    if ((bits & 5) == 5)
        text = "CW ";
    else if (bits & 1)
        text = "RO ";
    else if (bits & 2)
        text = "EX ";
    else if (bits & 4)
        text = "RW ";
    if (bits & platform::kPageShared) text += "SH ";
    return text;
}

}  // namespace

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    return text;
}

void WriteFormatted(std::FILE* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteText(file, VFormat(format, args));
    va_end(args);
}

std::string FormatWithCommas(int64_t value) {
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest int64 value correct, whose magnitude does not fit a
    // signed one.
    uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude), text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for 1234567
        // that is before index 1 (six left) and index 4 (three left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

MemoryReports::MemoryReports(platform::iProcessMemorySource& source) : mSource(source) {}

MemoryReports::~MemoryReports() { End(); }

std::tm MemoryReports::Now() const {
    // A clock set on the object replaces the system's local time, which makes the times in the
    // logs and the report's file name controllable.
    if (mClock) return mClock();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// Ending a running trace first means a second Start leaks neither files nor a snapshot. Without
// memdiff no file is opened, and later Trace calls write nothing.
void MemoryReports::Start(bool memdiff, bool verbose, const std::string& folder) {
    End();
    mbMemdiff = memdiff;
    mbVerbose = verbose;
    if (!memdiff) return;
    const std::tm t = Now();
    const std::filesystem::path base(folder);
    // Files that cannot be made are skipped; the trace goes on without them.
    mpLog = platform::OpenFileStream((base / "memdiff.log").string(), "wb");
    const std::string report = FormatText("memreport_%d%02d%02d_%02d%02d%02d.txt", t.tm_year + 1900, t.tm_mon + 1,
                                          t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    mpReport = platform::OpenFileStream((base / report).string(), "wb");
    const auto [date, time] = ProgramBuildTime();
    WriteFormatted(mpReport, "Mem Report: %02d/%02d/%d, @ %02d:%02d:%02d\r\nCompiled %s %s\r\n\r\n", t.tm_mon + 1,
                   t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, date.c_str(), time.c_str());
    // The baseline for the first Trace, taken after the files are opened and written so that those
    // pages do not show up as a change.
    mpLast = TakeSnapshot();
}

void MemoryReports::Trace(const std::string& message) {
    if (mbMemdiff) {
        const std::tm t = Now();
        WriteFormatted(mpLog, "Memdiff Snapshot: %02d/%02d/%d, @ %02d:%02d:%02d\r\n", t.tm_mon + 1, t.tm_mday,
                       t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
        WorkingSetSnapshot* fresh = TakeSnapshot();
        // Either snapshot may be null when the pages could not be read. Then no comparison is
        // written, the old one is freed, and whatever was just taken becomes the next baseline.
        if (mpLast != nullptr && fresh != nullptr) {
            WriteFormatted(mpLog, "\r\n-------------------------------\r\nMemDiff @ AllocHookMessage: %s\r\n\r\n",
                           message.c_str());
            WriteText(mpLog, Compare(mpLast, fresh, mbVerbose));
            // Both blocks are spent, as Compare marks them and overwrites their entries, so
            // neither can serve as the next baseline.
            FreeSnapshot(mpLast);
            FreeSnapshot(fresh);
            // Taken after the comparison, so that its own pages do not count next time.
            fresh = TakeSnapshot();
        } else {
            FreeSnapshot(mpLast);
        }
        mpLast = fresh;
    }
    if (mpReport != nullptr)
        if (const std::optional<platform::MemoryCounters> counters = Counters())
            WriteFormatted(mpReport, "%s\t%llu\r\n", message.c_str(),
                           static_cast<unsigned long long>(counters->workingSet));
}

// Can be called repeatedly, since the pointers are cleared after closing and freeing. The
// destructor relies on this when the trace has already been ended.
void MemoryReports::End() {
    if (mpLog != nullptr) std::fclose(mpLog);
    if (mpReport != nullptr) std::fclose(mpReport);
    mpLog = mpReport = nullptr;
    FreeSnapshot(mpLast);
    mpLast = nullptr;
    mbMemdiff = false;
}

// Returns null when the pages cannot be read, the block would be too large or memory runs out. The
// caller owns the block and must give it to FreeSnapshot.
WorkingSetSnapshot* MemoryReports::TakeSnapshot() {
    const std::optional<std::vector<uint64_t>> pages = platform::ReadResidentPages(mSource, kLargestScannedRegion);
    if (!pages) return nullptr;
    // The header and every entry must fit: 16 + 8 * count <= size.
    const uint64_t needed = 16 + 8 * static_cast<uint64_t>(pages->size());
    // Rounds up to a multiple of 8192 bytes: 1022 entries need exactly 8192, and one more needs
    // 8200 and takes 16384.
    const uint64_t size = (needed + 8191) / 8192 * 8192;
    if (size > kLargestSnapshot) return nullptr;
    auto* snapshot = static_cast<WorkingSetSnapshot*>(platform::AllocatePages(size));
    if (snapshot == nullptr) return nullptr;
    snapshot->magic = WorkingSetSnapshot::kMagic;
    snapshot->size = static_cast<uint32_t>(size);
    snapshot->compared = 0;
    snapshot->count = static_cast<uint32_t>(pages->size());
    std::copy(pages->begin(), pages->end(), snapshot->Entries());
    return snapshot;
}

void MemoryReports::FreeSnapshot(WorkingSetSnapshot* snapshot) {
    // The block's size is read from its own header, so that field must stay intact until here.
    if (snapshot != nullptr) platform::FreePages(snapshot, snapshot->size);
}

std::optional<platform::MemoryCounters> MemoryReports::Counters() { return platform::ReadMemoryCounters(mSource); }

// Alters both snapshots: entries are sorted in place and those not to be listed are set to 0. The
// compared flag refuses a second use, as the changed entries would give false results.
std::string MemoryReports::Compare(WorkingSetSnapshot* older, WorkingSetSnapshot* newer, bool verbose) {
    if (older == nullptr || newer == nullptr || older->magic != WorkingSetSnapshot::kMagic ||
        newer->magic != WorkingSetSnapshot::kMagic || older->compared != 0 || newer->compared != 0)
        return "One or both snapshots has already been compared against.\r\nSnapshots are only good for one "
               "compare.\r\n";
    std::string text;
    // If the counters cannot be read, the report goes on with default ones instead of failing.
    const platform::MemoryCounters c = Counters().value_or(platform::MemoryCounters{});
    const auto u = [](uint64_t v) { return static_cast<unsigned long long>(v); };
    text += "\r\nMemory Info:\r\n";
    text += FormatText("\tPageFaultCount: %12llu\r\n", u(c.pageFaults));
    text += FormatText("\tPeakWorkingSetSize: %12llu\r\n", u(c.peakWorkingSet));
    text += FormatText("\tWorkingSetSize: %12llu\r\n", u(c.workingSet));
    // The paged and non-paged pool quotas have no counterpart here.
    text += FormatText("\tQuotaPeakPagedPoolUsage: %12d\r\n", 0);
    text += FormatText("\tQuotaPagedPoolUsage: %12d\r\n", 0);
    text += FormatText("\tQuotaPeakNonPagedPoolUsage: %12d\r\n", 0);
    text += FormatText("\tQuotaNonPagedPoolUsage: %12d\r\n", 0);
    text += FormatText("\tPagefileUsage: %12llu\r\n", u(c.virtualSize));
    text += FormatText("\tPeakPagefileUsage: %12llu\r\n\r\n", u(c.peakVirtualSize));
    older->compared = newer->compared = 1;
    uint64_t* a = older->Entries();
    uint64_t* b = newer->Entries();
    std::sort(a, a + older->count);
    std::sort(b, b + newer->count);
    const auto page = [](uint64_t entry) { return entry & ~kAttributeBits; };
    // Walks both sorted lists together and clears pages present in each, leaving the differences.
    // Older pages 1, 2, 4 against newer 2, 4, 7 leave 1 as freed and 7 as added. Pages are
    // compared without attributes, so a page whose attributes alone changed counts as unchanged.
    for (uint32_t i = 0, j = 0; i < older->count && j < newer->count;) {
        if (page(a[i]) < page(b[j]))
            ++i;
        else if (page(b[j]) < page(a[i]))
            ++j;
        else
            a[i++] = b[j++] = 0;
    }
    // Pages belonging to the two snapshot blocks themselves are dropped from the counts, as they
    // are the measurement's own memory.
    const auto inBlock = [&](uint64_t entry) {
        const uint64_t p = page(entry);
        for (WorkingSetSnapshot* s : {older, newer}) {
            const auto start = reinterpret_cast<uintptr_t>(s);
            if (p >= start && p < start + s->size) return true;
        }
        return false;
    };
    int64_t freed = 0, added = 0, shared = 0;
    for (uint32_t i = 0; i < older->count; ++i) {
        if (a[i] != 0 && inBlock(a[i])) a[i] = 0;
        freed += a[i] != 0;
    }
    for (uint32_t j = 0; j < newer->count; ++j) {
        if (b[j] != 0 && inBlock(b[j])) b[j] = 0;
        added += b[j] != 0;
        // Shared pages are a part of the added ones, so private memory below is added minus
        // shared.
        shared += b[j] != 0 && (b[j] & platform::kPageShared) != 0;
    }
    const int64_t k = static_cast<int64_t>(platform::PageSize() / 1024);
    const auto l = [](int64_t v) { return static_cast<long long>(v); };
    // Page counts become kilobytes through k. With 4 KB pages, 10 added and 4 freed give 24 KB,
    // and a negative figure means the working set shrank.
    text += FormatText("Memory Difference: %lldKB\r\n", l((added - freed) * k));
    text += FormatText("Memory allocated: %lldKB\r\n", l(added * k));
    text += FormatText("Memory freed: %lldKB\r\n", l(freed * k));
    text += FormatText("Private memory: %lldKB    Shared(potentially): %lldKB\r\n", l((added - shared) * k),
                       l(shared * k));
    text += "\r\n";
    // The region map is read now, after both snapshots, so a page whose region has since gone is
    // listed as "<unknown>". Failing to read the map leaves it empty and the listing still runs.
    const std::vector<platform::MemoryRegion> regions =
        platform::ReadMemoryRegions(mSource, false).value_or(std::vector<platform::MemoryRegion>{});
    text += "Snapshot1 (items are no longer in memory)\r\n";
    text += ListSnapshot(older, verbose, regions);
    text += "\r\n";
    text += "Snapshot2 (these items have been paged in)\r\n";
    text += ListSnapshot(newer, verbose, regions);
    return text;
}

// Prints the entries that Compare left nonzero, grouped into runs. It relies on the sorting done
// there, since a run is formed from neighbouring entries.
std::string MemoryReports::ListSnapshot(WorkingSetSnapshot* snapshot, bool verbose,
                                        const std::vector<platform::MemoryRegion>& regions) {
    std::string text(79, '=');
    text += "\r\n";
    if (verbose) {
        text += "RW:read-write  RO:read-only  EX:executable  CW:copy-on-write  SH:shared\r\n";
        text += "Address    Size Attribute Owner\r\n";
    } else {
        text += "Address    Size Owner\r\n";
    }
    const CProcessHeaps heaps(regions);
    const uint64_t pageSize = platform::PageSize();
    const uint64_t* entries = snapshot->Entries();
    // The start of the region holding the page, or 0 when there is none. That makes 0 the mark for
    // an unknown owner in ownerOf.
    const auto baseOf = [&](uint64_t entry) {
        const platform::MemoryRegion* r = RegionOf(regions, entry & ~kAttributeBits);
        return r != nullptr ? r->start : 0;
    };
    const auto ownerOf = [&](uint64_t base) -> std::string {
        if (base == 0) return "<unknown>";
        const platform::MemoryRegion* r = RegionOf(regions, base);
        // A mapped file's name wins over the heap test, and what is neither gets the general
        // label.
        if (r != nullptr && r->IsFile()) return r->name;
        if (heaps.Contains(base)) return "Heap";
        return "VirtualAlloc/Stack/Other";
    };
    for (uint32_t i = 0; i < snapshot->count;) {
        if (entries[i] == 0) {
            ++i;
            continue;
        }
        const uint64_t first = entries[i], base = baseOf(first);
        uint32_t n = 1;
        // A run goes on while entries belong to the same region and, in verbose mode, have the
        // same attributes. A cleared entry ends it. The pages need not be adjacent: the line shows
        // the first address and the total size, so three 4 KB pages read 12K.
        while (i + n < snapshot->count && entries[i + n] != 0 && baseOf(entries[i + n]) == base &&
               (!verbose || (entries[i + n] & kAttributeBits) == (first & kAttributeBits)))
            ++n;
        const auto address = static_cast<unsigned long long>(first & ~kAttributeBits);
        const auto kb = static_cast<unsigned>(n * pageSize / 1024);
        if (verbose)
            text += FormatText("%016llX %5uK %-9s %s\r\n", address, kb, AttributeText(first).c_str(),
                               ownerOf(base).c_str());
        else
            text += FormatText("%016llX %5uK %s\r\n", address, kb, ownerOf(base).c_str());
        i += n;
    }
    return text;
}

bool MemoryReports::SumCommitted(uint64_t& nonExecutable, uint64_t& executable) {
    // Both sums are cleared before the map is read, so a failed call leaves zeros and not the
    // caller's old values.
    nonExecutable = executable = 0;
    const std::optional<std::vector<platform::MemoryRegion>> regions = platform::ReadMemoryRegions(mSource, false);
    if (!regions) return false;
    for (const platform::MemoryRegion& r : *regions) {
        // Regions with no access at all are left out, as they are in Dump.
        if (!r.readable && !r.writable && !r.executable) continue;
        (r.executable ? executable : nonExecutable) += r.Size();
    }
    return true;
}

// Writes one file per chosen region, named after its start address. False means the folder or the
// region map was unavailable; a file that cannot be opened is skipped and the result is still
// true.
bool MemoryReports::Dump(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) return false;
    const std::optional<std::vector<platform::MemoryRegion>> regions = platform::ReadMemoryRegions(mSource, false);
    if (!regions) return false;
    const uint64_t pageSize = 4096;
    std::vector<uint8_t> page(pageSize);
    bool sawExecutable = false;
    for (const platform::MemoryRegion& r : *regions) {
        if (!r.readable && !r.writable && !r.executable) continue;
        if (r.executable) sawExecutable = true;
        // Regions listed before the first executable one are passed over. After it, a region must
        // be readable, writable and not above the size limit to be dumped.
        if (!sawExecutable || !r.writable || !r.readable || r.Size() > kLargestScannedRegion) continue;
        const std::string name =
            (std::filesystem::path(folder) / FormatText("Blk%016llx.txt", static_cast<unsigned long long>(r.start)))
                .string();
        std::FILE* file = platform::OpenFileStream(name, "wb");
        if (file == nullptr) continue;
        const uint64_t pages = r.Size() / pageSize;
        WriteFormatted(file, "Block @ %016llx, %llu pages (%llu bytes)\r\n", static_cast<unsigned long long>(r.start),
                       static_cast<unsigned long long>(pages), static_cast<unsigned long long>(r.Size()));
        std::string lines;
        for (uint64_t p = 0; p < pages; ++p) {
            // A page that cannot be read (gone since the map was read) prints as zeros.
            if (!mSource.ReadMemory(r.start + p * pageSize, page.data(), page.size()))
                std::fill(page.begin(), page.end(), 0);
            lines.clear();
            // Each line shows 64 bytes, first in hex and then as characters, so a page of 4096
            // bytes takes 64 lines. Bytes below 0x20 print as dots, which keeps control characters
            // from breaking the lines.
            for (size_t row = 0; row < pageSize; row += 64) {
                for (size_t i = 0; i < 64; ++i) lines += FormatText("%02x ", page[row + i]);
                for (size_t i = 0; i < 64; ++i) lines += page[row + i] < 0x20 ? '.' : static_cast<char>(page[row + i]);
                lines += "\r\n";
            }
            std::fwrite(lines.data(), 1, lines.size(), file);
        }
        WriteText(file, "\r\n\r\n");
        std::fclose(file);
    }
    return true;
}

MemoryReports& GameMemoryReports() {
    // Created at first use and destroyed at program exit, where the destructor ends a trace that
    // is still running.
    static MemoryReports reports;
    return reports;
}

// No folder is passed, so the reports go to the default one that Start declares.
void StartMemoryReports(bool memdiff, bool verbose) { GameMemoryReports().Start(memdiff, verbose); }
void MemoryTrace(const std::string& message) { GameMemoryReports().Trace(message); }
void EndMemoryReports() { GameMemoryReports().End(); }
bool SumCommittedMemory(uint64_t& nonExecutable, uint64_t& executable) {
    return GameMemoryReports().SumCommitted(nonExecutable, executable);
}
bool DumpMemory(const std::string& folder) { return GameMemoryReports().Dump(folder); }

}  // namespace shell

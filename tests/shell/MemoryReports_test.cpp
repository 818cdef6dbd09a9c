// The memory reports over a canned process: snapshot comparison and its
// texts, the trace files, committed sums, the dump, and the heap ranges.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/PageMemory.h"
#include "shell/CProcessHeaps.h"
#include "shell/MemoryReports.h"
#include "support/ScratchDir.h"

namespace {

// A process whose pages come and go as the test says.
class ReportsMemorySource : public platform::iProcessMemorySource {
public:
    // One region of each kind the reports tell apart: code (8 pages), private writable file data
    // (2), the heap (16), a shared mapping (4) and an unnamed private one (4). The expected sizes
    // and owners in the tests below are worked out from these lines.
    std::string maps =
        "00400000-00408000 r-xp 00000000 08:02 11 /usr/bin/game\n"
        "00608000-0060a000 rw-p 00008000 08:02 11 /usr/bin/game\n"
        "01000000-01010000 rw-p 00000000 00:00 0 [heap]\n"
        "7f0000000000-7f0000004000 rw-s 00000000 00:05 9 /dev/shm/board\n"
        "7f1000000000-7f1000004000 rw-p 00000000 00:00 0\n";
    // Keyed by the start address of a region; element i stands for the page i pages above that
    // start.
    std::map<uint64_t, std::vector<bool>> presence;
    bool ReadText(const std::string& name, std::string& text) override {
        if (name == "maps") text = maps;
        else if (name == "status") text = "VmPeak:\t 900 kB\nVmSize:\t 800 kB\nVmHWM:\t 300 kB\nVmRSS:\t 200 kB\n";
        else return false;
        return true;
    }
    // The lookup is by exact address, so a query that starts in the middle of a region finds no
    // entry and reports its pages absent. The resize gives the caller exactly count answers:
    // {true} for the 16-page heap becomes one present page and fifteen absent ones.
    bool ReadPresence(uint64_t address, uint64_t count, std::vector<bool>& present) override {
        present = presence.count(address) ? presence[address] : std::vector<bool>();
        present.resize(count, false);
        return true;
    }
    bool ReadPageFaults(uint64_t& faults) override {
        faults = 42;
        return true;
    }
    bool ReadMemory(uint64_t address, void* out, size_t bytes) override {
        auto* p = static_cast<uint8_t*>(out);
        // Each byte is the low seven bits of its own address, so a page-aligned block reads 00,
        // 01, 02 and so on up to 7f, then starts again. The dump test computes its expected first
        // line from this.
        for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>((address + i) & 0x7F);
        return true;
    }
};

std::tm FixedTime() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from zero, so these print as year 2026 and month 12. The
    // one-digit hour, minute and second show up missing zero padding in the stamps.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 12, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    return t;
}

// Binary mode keeps the \r\n pairs that the expected texts spell out. A file that cannot be opened
// gives an empty string, so the comparison after it fails instead of the read.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The sizes are the canned status figures in bytes: 200 kB resident becomes 204800, its 300 kB
// peak 307200, and the 800 and 900 kB of address space 819200 and 921600. The fault count is the
// source's fixed 42. A change to the canned status must be carried over here.
const char kCountersText[] =
    "\r\nMemory Info:\r\n"
    "\tPageFaultCount:           42\r\n"
    "\tPeakWorkingSetSize:       307200\r\n"
    "\tWorkingSetSize:       204800\r\n"
    "\tQuotaPeakPagedPoolUsage:            0\r\n"
    "\tQuotaPagedPoolUsage:            0\r\n"
    "\tQuotaPeakNonPagedPoolUsage:            0\r\n"
    "\tQuotaNonPagedPoolUsage:            0\r\n"
    "\tPagefileUsage:       819200\r\n"
    "\tPeakPagefileUsage:       921600\r\n\r\n";

TEST(MemoryReports, ComparisonListsFreedAndNewPagesWithTheirOwners) {
    ASSERT_EQ(platform::PageSize(), 4096u) << "the expected texts are written for 4 KiB pages";
    ReportsMemorySource source;
    shell::MemoryReports reports(source);
    // Pages 0, 1 and 3 of the code and page 0 of the heap: four present pages, the count checked
    // below.
    source.presence[0x400000] = {true, true, false, true};
    source.presence[0x1000000] = {true};
    shell::WorkingSetSnapshot* older = reports.TakeSnapshot();
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->count, 4u);
    // Page 1 of the code goes, which is the 4 KB freed at 0x401000. Heap pages 1 and 2, one shared
    // page and one unnamed page arrive: 8 + 4 + 4 = 16 KB allocated, a difference of 12 KB. Only
    // the rw-s page counts as shared, which leaves 12 KB private.
    source.presence[0x400000] = {true, false, false, true};
    source.presence[0x1000000] = {true, true, true};
    source.presence[0x7f0000000000] = {true};
    // The first page stays absent, so the listed run must start one page into the region, at
    // 7F1000001000.
    source.presence[0x7f1000000000] = {false, true};
    shell::WorkingSetSnapshot* newer = reports.TakeSnapshot();
    ASSERT_NE(newer, nullptr);

    const std::string text = reports.Compare(older, newer, false);
    const std::string expected = std::string(kCountersText) +
                                 "Memory Difference: 12KB\r\n"
                                 "Memory allocated: 16KB\r\n"
                                 "Memory freed: 4KB\r\n"
                                 "Private memory: 12KB    Shared(potentially): 4KB\r\n"
                                 "\r\n"
                                 "Snapshot1 (items are no longer in memory)\r\n" +
                                 std::string(79, '=') +
                                 "\r\n"
                                 "Address    Size Owner\r\n"
                                 "0000000000401000     4K /usr/bin/game\r\n"
                                 "\r\n"
                                 "Snapshot2 (these items have been paged in)\r\n" +
                                 std::string(79, '=') +
                                 "\r\n"
                                 "Address    Size Owner\r\n"
                                 "0000000001001000     8K Heap\r\n"
                                 "00007F0000000000     4K /dev/shm/board\r\n"
                                 "00007F1000001000     4K VirtualAlloc/Stack/Other\r\n";
    EXPECT_EQ(text, expected);
    // A snapshot serves one comparison only.
    EXPECT_EQ(reports.Compare(older, newer, false),
              "One or both snapshots has already been compared against.\r\nSnapshots are only good for one compare.\r\n");
    // Comparing does not free the snapshots: they are handed to Compare a second time above, and
    // the caller still has to give both back.
    reports.FreeSnapshot(older);
    reports.FreeSnapshot(newer);
}

TEST(MemoryReports, VerboseListingSplitsRunsByAttributes) {
    ReportsMemorySource source;
    source.maps = "00400000-00408000 r-xp 00000000 08:02 11 /usr/bin/game\n";
    shell::MemoryReports reports(source);
    // No presence is set yet, so this snapshot holds no pages and everything in the later one
    // counts as paged in.
    shell::WorkingSetSnapshot* older = reports.TakeSnapshot();
    source.maps =
        "00400000-00402000 r-xp 00000000 08:02 11 /usr/bin/game\n"
        "00402000-00404000 rw-p 00002000 08:02 11 /usr/bin/game\n";
    // The three present pages adjoin and have the same owner, so only their attributes can part
    // them: two executable pages make the 8K line, and the private writable file page makes the 4K
    // line marked CW.
    source.presence[0x400000] = {true, true};
    source.presence[0x402000] = {true};
    shell::WorkingSetSnapshot* newer = reports.TakeSnapshot();
    const std::string text = reports.Compare(older, newer, true);
    EXPECT_NE(text.find("RW:read-write  RO:read-only  EX:executable  CW:copy-on-write  SH:shared\r\n"
                        "Address    Size Attribute Owner\r\n"
                        "0000000000400000     8K EX        /usr/bin/game\r\n"
                        "0000000000402000     4K CW        /usr/bin/game\r\n"),
              std::string::npos)
        << text;
    reports.FreeSnapshot(older);
    reports.FreeSnapshot(newer);
}

TEST(MemoryReports, TraceWritesTheLogAndTheReportAndTwoQuietPointsDifferByNothing) {
    tova_test::ScratchDir folder;
    ReportsMemorySource source;
    source.presence[0x1000000] = {true, true};
    {
        // The files are read only after this scope has closed, when the reports object is gone and
        // can hold no unwritten text.
        shell::MemoryReports reports(source);
        // Set before Start, so that no stamp in the log, the report or the report's file name can
        // come from the real clock.
        reports.SetClockForTest(FixedTime);
        reports.Start(true, false, folder.Path().string());
        reports.Trace("step one");
        reports.Trace("step two");
        reports.End();
    }
    const std::string log = ReadAll(folder.Path() / "memdiff.log");
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(log.rfind("Memdiff Snapshot: 12/12/2026, @ 09:05:07\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("\r\n-------------------------------\r\nMemDiff @ AllocHookMessage: step two\r\n\r\n"),
              std::string::npos);
    size_t zero = 0;
    // Counts the matches, stepping one past each. The space before the 0 in the pattern keeps a
    // figure such as 10KB from counting. Nothing changes in the source between the two traces, so
    // both must report no difference.
    for (size_t at = log.find("Memory Difference: 0KB\r\n"); at != std::string::npos;
         at = log.find("Memory Difference: 0KB\r\n", at + 1))
        ++zero;
    EXPECT_EQ(zero, 2u);
    const std::string report = ReadAll(folder.Path() / "memreport_20261212_090507.txt");
    // The check stops after the word Compiled, so the text that follows it is free to vary.
    EXPECT_EQ(report.rfind("Mem Report: 12/12/2026, @ 09:05:07\r\nCompiled ", 0), 0u) << report;
    // Each traced step leaves its name, a tab and the working set in bytes, here the canned 200
    // kB.
    EXPECT_NE(report.find("\r\n\r\nstep one\t204800\r\nstep two\t204800\r\n"), std::string::npos) << report;

    // Without memdiff nothing is written.
    tova_test::ScratchDir quiet;
    shell::MemoryReports off(source);
    off.Start(false, false, quiet.Path().string());
    off.Trace("nothing");
    EXPECT_TRUE(std::filesystem::is_empty(quiet.Path()));
}

TEST(MemoryReports, CommittedSumsSplitExecutableRegions) {
    ReportsMemorySource source;
    // Added to the usual map without any access rights: its 0x100000 bytes would show up in the
    // plain sum if reserved space were counted.
    source.maps += "7f2000000000-7f2000100000 ---p 00000000 00:00 0\n";  // reserved only
    shell::MemoryReports reports(source);
    uint64_t plain = 0, executable = 0;
    ASSERT_TRUE(reports.SumCommitted(plain, executable));
    EXPECT_EQ(executable, 0x8000u);
    // Data, heap, shared and unnamed regions, each at its full mapped size. No presence is set in
    // this test, so the sums cannot depend on which pages are in memory.
    EXPECT_EQ(plain, 0x2000u + 0x10000u + 0x4000u + 0x4000u);
}

TEST(MemoryReports, DumpWritesEachWritableRegionAfterTheFirstExecutableOne) {
    tova_test::ScratchDir folder;
    ReportsMemorySource source;
    // Only the region at 0x608000 is both writable and after the first executable one; the last
    // region is read-only.
    source.maps =
        "00200000-00201000 rw-p 00000000 00:00 0\n"  // before any code: not dumped
        "00400000-00401000 r-xp 00000000 08:02 11 /usr/bin/game\n"
        "00608000-0060a000 rw-p 00008000 08:02 11 /usr/bin/game\n"
        "00700000-00701000 r--p 00000000 08:02 11 /usr/bin/game\n";
    shell::MemoryReports reports(source);
    // The folder does not exist yet, so Dump has to make it.
    const std::filesystem::path out = folder.Path() / "core_dump_x";
    ASSERT_TRUE(reports.Dump(out.string()));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, but with a single expected file it does not matter.
    ASSERT_EQ(names, std::vector<std::string>{"Blk0000000000608000.txt"});
    const std::string text = ReadAll(out / names[0]);
    ASSERT_EQ(text.rfind("Block @ 0000000000608000, 2 pages (8192 bytes)\r\n", 0), 0u);
    std::istringstream lines(text);
    std::string header, first;
    std::getline(lines, header);
    // getline drops the \n but keeps the \r, which is why the comparison below adds one.
    std::getline(lines, first);
    // 64 bytes as hex, then as characters with those below space as '.'.
    std::string expected;
    for (int i = 0; i < 64; ++i) expected += shell::FormatText("%02x ", i);
    for (int i = 0; i < 64; ++i) expected += i < 0x20 ? '.' : static_cast<char>(i);
    EXPECT_EQ(first, expected + "\r");
    // Each of the 2 pages gives 64 lines of 64 bytes, and a line takes 64 * 3 characters of hex,
    // 64 of text and 2 for its end, 258 in all. The 1 is the header's \n that getline removed, and
    // the 4 is the closing pair of line ends.
    EXPECT_EQ(text.size(), header.size() + 1 + 2 * 64 * (64 * 3 + 64 + 2) + 4);
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

    // A folder that cannot be made fails.
    std::ofstream(folder.Path() / "file") << "x";
    // The parent is a regular file, so no folder can be created beneath it.
    EXPECT_FALSE(reports.Dump((folder.Path() / "file" / "sub").string()));
}

TEST(MemoryReports, FormatWithCommas) {
    // 999 and 1000 lie on either side of the first comma, 100000 must not gain a leading one, and
    // the negation of INT64_MIN does not fit in an int64_t.
    const struct {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                 {-1234567, "-1,234,567"}, {100000, "100,000"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) EXPECT_EQ(shell::FormatWithCommas(c.value), c.text);
    // 3000 characters plus "-7" make 3002, so a long result must come back uncut.
    EXPECT_EQ(shell::FormatText("%s-%d", std::string(3000, 'x').c_str(), 7).size(), 3002u);
}

TEST(ProcessHeaps, HeapAndArenasAreFoundAndTheirEndsCount) {
    // The arena starts on a multiple of 64 MiB (0x4000000), and its writable 0x21000 bytes
    // together with the reserved rest fill exactly that much. The next region is aligned but has
    // no reserved rest, and the last is not aligned, so with [heap] the count is 2.
    const std::string maps =
        "01000000-01010000 rw-p 00000000 00:00 0 [heap]\n"
        "7f0004000000-7f0004021000 rw-p 00000000 00:00 0\n"  // an arena: aligned, the rest reserved
        "7f0004021000-7f0008000000 ---p 00000000 00:00 0\n"
        "7f0010000000-7f0010021000 rw-p 00000000 00:00 0\n"  // aligned but nothing reserved after it
        "7f0020001000-7f0020002000 rw-p 00000000 00:00 0\n";
    const auto regions = platform::ParseMemoryMaps(maps, nullptr);
    ASSERT_TRUE(regions.has_value());
    const shell::CProcessHeaps heaps(*regions);
    EXPECT_EQ(heaps.GetCount(), 2);
    EXPECT_TRUE(heaps.Contains(0x1000000));
    EXPECT_TRUE(heaps.Contains(0x1010000));  // the end is inside
    EXPECT_FALSE(heaps.Contains(0x1010001));
    EXPECT_TRUE(heaps.Contains(0x7f0004000100));
    // One past the arena's end is outside even though the reserved rest lies there: only the
    // writable part belongs to the heap.
    EXPECT_FALSE(heaps.Contains(0x7f0004021001));
    EXPECT_FALSE(heaps.Contains(0x7f0010000000));

    // More regions than the cap allows. They are 64 KiB apart and 4 KiB long, so the start of one
    // never touches the inclusive end of the one before, and the checks on 255 and 256 show that
    // the first 256 are kept.
    std::vector<platform::MemoryRegion> many(300);
    for (size_t i = 0; i < many.size(); ++i) {
        many[i].name = "[heap]";
        many[i].start = 0x1000000 + i * 0x10000;
        many[i].end = many[i].start + 0x1000;
    }
    const shell::CProcessHeaps capped(many);
    EXPECT_EQ(capped.GetCount(), shell::CProcessHeaps::kMaxHeaps);
    EXPECT_TRUE(capped.Contains(many[255].start));
    EXPECT_FALSE(capped.Contains(many[256].start));
}

}  // namespace

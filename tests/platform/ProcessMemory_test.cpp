// Memory statistics of a process: parsing canned process texts, the
// failures of a source that cannot be read, and the running test process.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/PageMemory.h"
#include "platform/ProcessMemory.h"

namespace {

// This source answers from values that a test puts in its public fields before calling the
// readers. A text name that is not in the map fails to read, so an object with no texts acts like
// a process that cannot be inspected.
class CannedMemorySource : public platform::iProcessMemorySource {
public:
    std::map<std::string, std::string> texts;
    // The key has to equal the region's start address exactly. Element 0 stands for the region's
    // first page, element 1 for the next.
    std::map<uint64_t, std::vector<bool>> presence;  // by region start
    // Clearing this makes the page map fail while the texts stay readable, so the two failures can
    // be tested apart.
    bool pageMapReadable = true;
    bool ReadText(const std::string& name, std::string& text) override {
        auto it = texts.find(name);
        if (it == texts.end()) return false;
        text = it->second;
        return true;
    }
    bool ReadPresence(uint64_t address, uint64_t count, std::vector<bool>& present) override {
        if (!pageMapReadable) return false;
        present = presence.count(address) ? presence[address] : std::vector<bool>();
        // The caller gets exactly count entries: pages that a test did not list count as absent,
        // and surplus ones are cut off.
        present.resize(count, false);
        return true;
    }
    bool ReadPageFaults(uint64_t& faults) override {
        // A fixed number that occurs in none of the status texts shows that the fault count comes
        // from this call.
        faults = 77;
        return true;
    }
    bool ReadMemory(uint64_t, void*, size_t) override { return false; }
};

// The layout is that of the Linux maps file: address range, permissions, offset, device, inode and
// name. The five regions cover private code, private writable file data, heap, shared memory and
// stack.
const char kCannedMaps[] =
    "00400000-00452000 r-xp 00000000 08:02 173521      /usr/bin/game\n"
    "00651000-00652000 rw-p 00051000 08:02 173521      /usr/bin/game\n"
    "01a3c000-01a5d000 rw-p 00000000 00:00 0           [heap]\n"
    "7f00a0000000-7f00a0002000 rw-s 00000000 00:05 99  /dev/shm/board\n"
    "7ffd1c000000-7ffd1c021000 rw-p 00000000 00:00 0   [stack]\n";

// Only two of the five regions appear here, and the heap is second in this text but third in the
// maps. Details must therefore be matched by address and not by position.
const char kCannedSmaps[] =
    "00400000-00452000 r-xp 00000000 08:02 173521      /usr/bin/game\n"
    "Size:                328 kB\n"
    "Rss:                 200 kB\n"
    "Shared_Clean:        120 kB\n"
    "Shared_Dirty:          0 kB\n"
    "01a3c000-01a5d000 rw-p 00000000 00:00 0           [heap]\n"
    "Size:                132 kB\n"
    "Rss:                  64 kB\n"
    "Shared_Clean:          0 kB\n"
    "Shared_Dirty:          4 kB\n";

TEST(ProcessMemory, MapsAndDetailedMapsGiveRegionsWithTheirSizes) {
    const std::string smaps = kCannedSmaps;
    std::string error;
    const auto regions = platform::ParseMemoryMaps(kCannedMaps, &smaps, &error);
    ASSERT_TRUE(regions.has_value()) << error;
    ASSERT_EQ(regions->size(), 5u);
    const platform::MemoryRegion& code = (*regions)[0];
    EXPECT_EQ(code.start, 0x400000u);
    EXPECT_EQ(code.end, 0x452000u);
    // The fourth permission letter tells private from shared: "r-xp" is private, while "rw-s"
    // further down is shared.
    EXPECT_TRUE(code.readable && code.executable && !code.writable && !code.shared);
    EXPECT_EQ(code.name, "/usr/bin/game");
    EXPECT_TRUE(code.IsFile());
    EXPECT_EQ(code.residentBytes, 200u * 1024);
    EXPECT_EQ(code.sharedBytes, 120u * 1024);
    EXPECT_EQ((*regions)[1].offset, 0x51000u);
    EXPECT_EQ((*regions)[1].residentBytes, 0u);  // not in the detailed text
    EXPECT_EQ((*regions)[2].name, "[heap]");
    // The shared size is the sum of the clean and dirty lines: 0 + 4 kB here, 120 + 0 kB for the
    // code region.
    EXPECT_EQ((*regions)[2].sharedBytes, 4u * 1024);
    EXPECT_TRUE((*regions)[3].shared);
    // The address needs more than 32 bits, so parsing into a narrower type would cut it.
    EXPECT_EQ((*regions)[3].start, 0x7f00a0000000u);
}

TEST(ProcessMemory, MalformedTextsFailWithTheLine) {
    const struct {
        const char* maps;
        const char* where;
    } cases[] = {
        {"00400000 r-xp 00000000 08:02 1 /bin/x\n", "maps:1"},
        {"00400000-00452000 r-xp 00000000 08:02 1\nzz-00452000 r-xp 0 08:02 1\n", "maps:2"},
        {"00452000-00400000 r-xp 00000000 08:02 1\n", "maps:1"},  // ends before it starts
        {"00400000-00452000 r-x 00000000 08:02 1\n", "maps:1"},
        {"00400000-00452000 r-xp\n", "maps:1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(platform::ParseMemoryMaps(c.maps, nullptr, &error).has_value()) << c.maps;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST(ProcessMemory, CountersComeFromTheStatusText) {
    CannedMemorySource source;
    source.texts["status"] = "Name:\tgame\nVmPeak:\t  20000 kB\nVmSize:\t  18000 kB\nVmHWM:\t   9000 kB\nVmRSS:\t   8000 kB\n";
    std::string error;
    const auto counters = platform::ReadMemoryCounters(source, &error);
    ASSERT_TRUE(counters.has_value()) << error;
    // Sizes in the status text are in units of 1024 bytes, so 8000 kB becomes 8192000. VmRSS and
    // VmHWM give the current and peak working set, VmSize and VmPeak the current and peak virtual
    // size.
    EXPECT_EQ(counters->workingSet, 8000u * 1024);
    EXPECT_EQ(counters->peakWorkingSet, 9000u * 1024);
    EXPECT_EQ(counters->virtualSize, 18000u * 1024);
    EXPECT_EQ(counters->peakVirtualSize, 20000u * 1024);
    EXPECT_EQ(counters->pageFaults, 77u);

    source.texts["status"] = "Name:\tgame\nVmRSS:\t  lots kB\n";
    EXPECT_FALSE(platform::ReadMemoryCounters(source, &error).has_value());
    // A value that is no number must be reported with the name of its field.
    EXPECT_NE(error.find("VmRSS"), std::string::npos) << error;
    source.texts["status"] = "Name:\tgame\n";
    // Missing fields are a failure too, so a caller never takes absent counters for zeros.
    EXPECT_FALSE(platform::ReadMemoryCounters(source, &error).has_value());
}

TEST(ProcessMemory, AnUnreadableSourceIsAnErrorNeverACrash) {
    CannedMemorySource source;  // no texts at all
    std::string error;
    EXPECT_FALSE(platform::ReadMemoryRegions(source, true, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(platform::ReadMemoryCounters(source, &error).has_value());
    EXPECT_FALSE(platform::ReadResidentPages(source, 1ull << 30, &error).has_value());
    // With the maps text now readable, the next step to fail is the page map, and the message has
    // to say so.
    source.texts["maps"] = kCannedMaps;
    source.pageMapReadable = false;
    EXPECT_FALSE(platform::ReadResidentPages(source, 1ull << 30, &error).has_value());
    EXPECT_NE(error.find("page map"), std::string::npos) << error;
}

TEST(ProcessMemory, ResidentPagesCarryTheirRegionsAttributes) {
    CannedMemorySource source;
    source.texts["maps"] = kCannedMaps;
    const uint64_t page = platform::PageSize();
    // Pages 0 and 2 are present, which gives the two code entries at 0x400000 and 0x400000 + 2 *
    // page below. The stack gets no list, so it adds no entries.
    source.presence[0x400000] = {true, false, true};
    source.presence[0x651000] = {true};
    source.presence[0x1a3c000] = {false, true};
    source.presence[0x7f00a0000000] = {true};
    std::string error;
    const auto pages = platform::ReadResidentPages(source, 1ull << 30, &error);
    ASSERT_TRUE(pages.has_value()) << error;
    // Each entry is a page address with attribute flags in its low bits, which are free because
    // addresses are page-aligned. Entries follow the order of the regions.
    const std::vector<uint64_t> expected = {
        0x400000 | platform::kPageExecutable,
        (0x400000 + 2 * page) | platform::kPageExecutable,
        0x651000 | platform::kPageCopyOnWrite,  // a private writable file mapping
        (0x1a3c000 + page) | platform::kPageReadWrite,
        0x7f00a0000000 | platform::kPageReadWrite | platform::kPageShared,
    };
    EXPECT_EQ(*pages, expected);
    // A region above the limit is left out.
    const auto small = platform::ReadResidentPages(source, 0x10000, &error);
    // The limit is compared with the size of a region in bytes. At 0x10000 the data region
    // (0x1000) and the shared one (0x2000) still fit, while the code (0x52000), heap and stack
    // (0x21000 each) do not.
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->size(), 2u);  // the one-page data and shared regions only
}

TEST(ProcessMemory, TheRunningProcessGrowsWhenItTouchesNewPages) {
    platform::iProcessMemorySource& live = platform::LiveProcessMemory();
    std::string error;
    const auto before = platform::ReadMemoryCounters(live, &error);
    ASSERT_TRUE(before.has_value()) << error;
    EXPECT_GT(before->workingSet, 0u);
    EXPECT_GE(before->peakWorkingSet, before->workingSet);
    const size_t bytes = 16u << 20;
    void* block = platform::AllocatePages(bytes);
    ASSERT_NE(block, nullptr);
    // Writing to the block is what makes it count: pages that are allocated but never touched need
    // not be in memory and would not raise the working set.
    std::memset(block, 0x5A, bytes);
    const auto after = platform::ReadMemoryCounters(live, &error);
    ASSERT_TRUE(after.has_value()) << error;
    // Only half of the 16 MiB is demanded, because other pages of the process may leave the
    // working set between the two readings.
    EXPECT_GE(after->workingSet, before->workingSet + bytes / 2);

    // The touched block is resident, and the regions' accessible total is at
    // least the working set.
    const auto pages = platform::ReadResidentPages(live, 1ull << 30, &error);
    ASSERT_TRUE(pages.has_value()) << error;
    const uint64_t first = reinterpret_cast<uintptr_t>(block), page = platform::PageSize();
    size_t inBlock = 0;
    for (uint64_t entry : *pages) {
        // The low 12 bits hold the attribute flags and must go before the address is compared with
        // the block's bounds.
        const uint64_t address = entry & ~uint64_t{0xFFF};
        inBlock += address >= first && address < first + bytes;
    }
    // Every page of the block was written, so each must be listed exactly once: with 4096-byte
    // pages that makes 4096 entries.
    EXPECT_EQ(inBlock, bytes / page);
    const auto regions = platform::ReadMemoryRegions(live, false, &error);
    ASSERT_TRUE(regions.has_value()) << error;
    // Regions without any permission only reserve address space, so they are left out of the sum.
    uint64_t accessible = 0;
    for (const platform::MemoryRegion& r : *regions)
        if (r.readable || r.writable || r.executable) accessible += r.Size();
    EXPECT_GE(accessible, after->workingSet);

    // Memory is read through the process file, not through a pointer.
    uint8_t copy[8] = {};
    // The offset of 4096 lies well inside the block, which was filled with 0x5A throughout.
    ASSERT_TRUE(live.ReadMemory(first + 4096, copy, sizeof copy));
    EXPECT_EQ(copy[0], 0x5A);
    // Nothing is mapped at address 0, so the read has to report failure and not fault.
    EXPECT_FALSE(live.ReadMemory(0, copy, sizeof copy));
    // The block is given back last, since the page list, the regions and the read above all need
    // it mapped.
    platform::FreePages(block, bytes);
}

}  // namespace

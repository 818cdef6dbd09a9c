/*
 * Drives ExecuteBufferBuilder against a fake device and checks the buffer it produces. Vertices
 * and instructions are appended first; CreateExecuteBuffer then asks the device for a buffer,
 * locks it, fills it and sets the execute data that describes the layout. The fakes keep the
 * requests and the bytes for inspection and can fail at creation, at the lock or at the execute
 * data. A last test covers releasing the interface held by cGZSndReverbProperties.
 */
#include "framework/ExecuteBufferBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/cGZSndReverbProperties.h"

namespace {

// A device that records what the builder asks of it; each step can fail.
struct FakeBuffer : iExecuteBuffer {
    std::vector<uint8_t> memory;
    ExecuteData data;
    int32_t lockResult = 0;
    int32_t setResult = 0;
    // Release just counts, since the buffer is a plain member of FakeDevice and must not be
    // deleted.
    int releases = 0;
    int32_t Lock(ExecuteBufferDesc& desc) override {
        // Any nonzero result counts as a failure, and desc.data is then left untouched.
        if (lockResult) return lockResult;
        // The 0xEE fill makes bytes the builder fails to write stand out from zeros and from the
        // test data.
        memory.assign(desc.bufferSize, 0xEE);
        desc.data = memory.data();
        return 0;
    }
    int32_t Unlock() override { return 0; }
    int32_t SetExecuteData(const ExecuteData& d) override {
        data = d;
        return setResult;
    }
    void Release() override { ++releases; }
};

struct FakeDevice : iExecuteDevice {
    FakeBuffer buffer;
    ExecuteBufferDesc desc;
    int32_t createResult = 0;
    int creates = 0;
    int32_t CreateExecuteBuffer(const ExecuteBufferDesc& d, iExecuteBuffer** out) override {
        // Counted before the result is chosen, so refused requests are included.
        ++creates;
        desc = d;
        if (createResult) return createResult;
        *out = &buffer;
        return 0;
    }
};

// The shortest instruction used here. Its first byte, 11, marks where the instructions begin in
// the vertex test.
const uint8_t kExit[8] = {11, 8, 0, 0, 0, 0, 0, 0};

}  // namespace

TEST(ExecuteBufferBuilder, OnlyAnExitInstruction) {
    FakeDevice device;
    ExecuteBufferBuilder builder(&device);
    ASSERT_TRUE(builder.AppendInstruction(kExit, sizeof kExit));
    iExecuteBuffer* out = nullptr;
    ASSERT_EQ(builder.CreateExecuteBuffer(&out), 0);
    EXPECT_EQ(out, &device.buffer);
    EXPECT_EQ(device.desc.size, 20u);
    EXPECT_EQ(device.desc.flags, 1u);
    EXPECT_EQ(device.desc.capabilities, 0u);
    EXPECT_EQ(device.desc.bufferSize, 8u);
    const ExecuteData& d = device.buffer.data;
    EXPECT_EQ(d.size, 48u);
    EXPECT_EQ(d.vertexCount, 0u);
    EXPECT_EQ(d.vertexOffset, 0u);
    EXPECT_EQ(d.instructionOffset, 0u);
    EXPECT_EQ(d.instructionLength, 8u);
    EXPECT_EQ(d.statusFlags, 3u);
    EXPECT_EQ(d.status, 0x01FFF000u);
    EXPECT_EQ(device.buffer.memory, std::vector<uint8_t>(kExit, kExit + 8));
    // On success the buffer passes to the caller, so the builder must not release it.
    EXPECT_EQ(device.buffer.releases, 0);
}

TEST(ExecuteBufferBuilder, VerticesComeBeforeTheInstructions) {
    FakeDevice device;
    ExecuteBufferBuilder builder(&device);
    // Three vertices of 32 bytes make 96 bytes, so the instructions start at offset 96 and the
    // whole buffer takes 96 + 8 = 104.
    std::vector<uint8_t> vertices(3 * 32, 0x5A);
    ASSERT_TRUE(builder.AppendVertices(vertices.data(), vertices.size(), 3));
    ASSERT_TRUE(builder.AppendInstruction(kExit, sizeof kExit));
    // Once an instruction is in, further vertices are refused, and the sizes checked below show
    // that nothing of them was kept.
    EXPECT_FALSE(builder.AppendVertices(vertices.data(), 32, 1));
    iExecuteBuffer* out = nullptr;
    ASSERT_EQ(builder.CreateExecuteBuffer(&out), 0);
    EXPECT_EQ(device.desc.bufferSize, 104u);
    EXPECT_EQ(device.buffer.data.vertexCount, 3u);
    EXPECT_EQ(device.buffer.data.instructionOffset, 96u);
    EXPECT_EQ(device.buffer.data.instructionLength, 8u);
    // Offsets 95 and 96 are the two sides of the border: the last vertex byte and the first
    // instruction byte.
    EXPECT_EQ(device.buffer.memory[95], 0x5A);
    EXPECT_EQ(device.buffer.memory[96], 11);
}

// A triangle list goes on a multiple of 8 bytes: a no-op header fills the
// gap when the write position is off by 4, and nothing when it is not.
TEST(ExecuteBufferBuilder, AlignedInstructionsStartOnEightBytes) {
    // Twelve bytes, chosen because they leave the write position 4 past a multiple of 8.
    const uint8_t kState[12] = {8, 8, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    const uint8_t kTriangles[12] = {3, 8, 1, 0, 0, 0, 1, 0, 2, 0, 0, 7};
    for (const bool misaligned : {true, false}) {
        SCOPED_TRACE(misaligned);
        FakeDevice device;
        ExecuteBufferBuilder builder(&device);
        if (misaligned) ASSERT_TRUE(builder.AppendInstruction(kState, sizeof kState));
        // 12 in the misaligned round and 0 in the other.
        const size_t before = builder.GetSize();
        ASSERT_TRUE(builder.AppendAligned(kTriangles, sizeof kTriangles));
        ASSERT_TRUE(builder.AppendInstruction(kExit, sizeof kExit));
        iExecuteBuffer* out = nullptr;
        ASSERT_EQ(builder.CreateExecuteBuffer(&out), 0);
        const std::vector<uint8_t>& m = device.buffer.memory;
        // 12 + 4 = 16 after the filler, or 0 when none is needed.
        const size_t list = misaligned ? before + 4 : before;
        EXPECT_EQ(list % 8, 0u);
        if (misaligned) EXPECT_EQ(std::vector<uint8_t>(m.begin() + before, m.begin() + list),
                                  (std::vector<uint8_t>{3, 8, 0, 0}));
        EXPECT_EQ(std::vector<uint8_t>(m.begin() + list, m.begin() + list + sizeof kTriangles),
                  std::vector<uint8_t>(kTriangles, kTriangles + sizeof kTriangles));
        // The filler belongs to the instruction stream; with no vertices, that stream still starts
        // at 0.
        EXPECT_EQ(device.buffer.data.instructionOffset, 0u);
    }
}

TEST(ExecuteBufferBuilder, FailuresLeaveNothingBehind) {
    {
        // The device refuses: nothing to release.
        FakeDevice device;
        device.createResult = -7;
        ExecuteBufferBuilder builder(&device);
        builder.AppendInstruction(kExit, sizeof kExit);
        // Starts out non-null to prove that a failed call clears the pointer and does not merely
        // leave it alone.
        iExecuteBuffer* out = &device.buffer;
        EXPECT_EQ(builder.CreateExecuteBuffer(&out), -7);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(device.buffer.releases, 0);
    }
    for (bool failLock : {true, false}) {
        // The lock or the execute data fails: the new buffer is released.
        FakeDevice device;
        (failLock ? device.buffer.lockResult : device.buffer.setResult) = -9;
        ExecuteBufferBuilder builder(&device);
        builder.AppendInstruction(kExit, sizeof kExit);
        iExecuteBuffer* out = nullptr;
        EXPECT_EQ(builder.CreateExecuteBuffer(&out), -9);
        EXPECT_EQ(out, nullptr);
        // By this point the device has handed out a buffer, so the builder has to give it back
        // exactly once on either failure.
        EXPECT_EQ(device.buffer.releases, 1);
    }
    {
        // No instruction yet: an error, and the device is not asked.
        FakeDevice device;
        ExecuteBufferBuilder builder(&device);
        uint8_t vertex[16] = {};
        // Vertices alone do not make a valid buffer; at least one instruction is required.
        builder.AppendVertices(vertex, sizeof vertex, 1);
        iExecuteBuffer* out = &device.buffer;
        EXPECT_EQ(builder.CreateExecuteBuffer(&out), kExecuteNoInstructions);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(device.creates, 0);
    }
}

TEST(cGZSndReverbProperties, StartsEmptyAndReleasesOnce) {
    struct Interface : iSoundPropertySet {
        int* releases;
        explicit Interface(int* r) : releases(r) {}
        void Release() override { ++*releases; }
    };
    cGZSndReverbProperties record;
    EXPECT_EQ(record.mPropertySet, nullptr);
    EXPECT_FALSE(record.mListenerSettable || record.mBufferSettable || record.mThirdFlag);
    EXPECT_EQ(record.mValue, 1);
    // Releasing with no interface set counts as success.
    EXPECT_TRUE(record.ReleaseInterface());
    int releases = 0;
    // Lives on the stack, which is fine because its Release only increments the counter.
    Interface set(&releases);
    record.mPropertySet = &set;
    EXPECT_TRUE(record.ReleaseInterface());
    // The first call cleared the pointer, so this one finds nothing to release and the count stays
    // at 1.
    EXPECT_TRUE(record.ReleaseInterface());
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(record.mPropertySet, nullptr);
}

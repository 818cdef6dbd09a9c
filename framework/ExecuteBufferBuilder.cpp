/*
 * Collects vertices and then instructions in one static staging area and turns them into an
 * execute buffer on the device. The write pointer moves with each append, and the first
 * instruction fixes where the vertices end. Builders share the area and each starts at its first
 * byte, so one must be turned into a buffer before the next begins appending.
 */
#include "framework/ExecuteBufferBuilder.h"

#include <cstring>

uint8_t* ExecuteBufferBuilder::StagingArea() {
    // One area for all builders: assembling allocates nothing.
    alignas(16) static uint8_t area[kStagingSize];
    return area;
}

ExecuteBufferBuilder::ExecuteBufferBuilder(iExecuteDevice* device) : mDevice(device), mWrite(StagingArea()) {}

bool ExecuteBufferBuilder::AppendVertices(const void* vertices, size_t bytes, uint32_t count) {
    // Vertices lie before the first instruction.
    if (mInstructionStart || bytes > kStagingSize - GetSize()) return false;
    if (bytes) std::memcpy(mWrite, vertices, bytes);
    mWrite += bytes;
    mVertexCount += count;
    return true;
}

bool ExecuteBufferBuilder::AppendInstruction(const void* instruction, size_t bytes) {
    // Compared with the room left rather than by adding, which could wrap for a huge size.
    if (bytes > kStagingSize - GetSize()) return false;
    if (!mInstructionStart) mInstructionStart = mWrite;
    if (bytes) std::memcpy(mWrite, instruction, bytes);
    mWrite += bytes;
    return true;
}

bool ExecuteBufferBuilder::AppendAligned(const void* instruction, size_t bytes) {
    // A no-op is a triangle list of no triangles.
    static constexpr uint8_t kNop[4] = {3, 8, 0, 0};
    // At size 20 the 4-byte no-op moves the instruction to 24. The no-op can itself become the
    // first instruction, and it stays in place if the real one then does not fit.
    if (GetSize() % 8 != 0 && !AppendInstruction(kNop, sizeof(kNop))) return false;
    return AppendInstruction(instruction, bytes);
}

// The caller gets the buffer only when each step has succeeded; on a failure after creation it is
// released here and *out stays null.
int32_t ExecuteBufferBuilder::CreateExecuteBuffer(iExecuteBuffer** out) {
    *out = nullptr;
    // Without an instruction there is nothing to execute and no offsets to
    // give.
    if (!mInstructionStart || !mDevice) return kExecuteNoInstructions;
    uint8_t* start = StagingArea();
    ExecuteBufferDesc desc;
    desc.flags = kExecuteBufferSize;
    desc.bufferSize = static_cast<uint32_t>(mWrite - start);
    iExecuteBuffer* buffer = nullptr;
    int32_t result = mDevice->CreateExecuteBuffer(desc, &buffer);
    if (result != kExecuteOk) return result;
    result = buffer->Lock(desc);
    if (result == kExecuteOk) {
        if (desc.data) std::memcpy(desc.data, start, desc.bufferSize);
        result = buffer->Unlock();
    }
    if (result != kExecuteOk) {
        buffer->Release();
        return result;
    }
    ExecuteData data;
    data.vertexCount = mVertexCount;
    // With 64 bytes of vertices and 24 of instructions, the offset is 64 and the length 24, out of
    // 88 bytes copied.
    data.instructionOffset = static_cast<uint32_t>(mInstructionStart - start);
    data.instructionLength = static_cast<uint32_t>(mWrite - mInstructionStart);
    data.statusFlags = kExecuteSetStatus | kExecuteSetExtents;
    data.status = kExecuteStatusDefault;
    result = buffer->SetExecuteData(data);
    if (result != kExecuteOk) {
        buffer->Release();
        return result;
    }
    *out = buffer;
    return kExecuteOk;
}

// Execute buffers of the 3D layer. A RenderMesh on the older interface path
// assembles its vertices and instructions with the ExecuteBufferBuilder;
// ExecuteBuffer::SetInstructions compiles them into a device buffer
// (DeviceExecuteBuffer, made by the Device3D) and keeps it, and Execute runs
// it on the software 3D device in a viewport, with the viewport's
// transforms, lights and texture stage.
#pragma once

#include "framework/ExecuteBufferBuilder.h"
#include "framework/cRZRect.h"
#include "platform/Soft3DExecute.h"

#include <cstdint>
#include <vector>

class Device3D;
class Viewport3D;

// The bytes a builder copied in and where its vertices and instructions lie.
class DeviceExecuteBuffer final : public iExecuteBuffer {
public:
    // Larger than this is refused when the buffer is made.
    static constexpr uint32_t kMaxSize = ExecuteBufferBuilder::kStagingSize;

    explicit DeviceExecuteBuffer(uint32_t size) : bytes_(size) {}
    int32_t Lock(ExecuteBufferDesc& desc) override;
    int32_t Unlock() override;
    int32_t SetExecuteData(const ExecuteData& data) override;
    void Release() override;
    void AddRef() { ++refs_; }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const platform::Soft3DExecuteLayout& Layout() const { return layout_; }

private:
    ~DeviceExecuteBuffer() override = default;

    std::vector<uint8_t> bytes_;
    platform::Soft3DExecuteLayout layout_;
    bool locked_ = false;
    int32_t refs_ = 1;
};

class ExecuteBuffer {
public:
    explicit ExecuteBuffer(Device3D& device) : device_(device) {}
    ~ExecuteBuffer();
    ExecuteBuffer(const ExecuteBuffer&) = delete;
    ExecuteBuffer& operator=(const ExecuteBuffer&) = delete;

    // Compiles what the builder assembled into a new device buffer and keeps
    // it, releasing the previous one; on failure the previous one stays.
    int32_t SetInstructions(ExecuteBufferBuilder& builder);
    const DeviceExecuteBuffer* Get() const { return buffer_; }

    // 1 (the default) runs the buffer clipped, 0 unclipped.
    void SetClipped(bool clipped) { clipped_ = clipped; }
    bool IsClipped() const { return clipped_; }

    // Runs the buffer in the viewport; `extent` becomes the box of the
    // pixels written. kDDDBadParameter for a buffer the device refuses.
    uint32_t Execute(Viewport3D& viewport, const platform::iSoft3DHandles& handles, cRZRect& extent);

private:
    Device3D& device_;
    DeviceExecuteBuffer* buffer_ = nullptr;
    bool clipped_ = true;
};

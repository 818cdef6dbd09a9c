/*
 * Keeps compiled drawing instructions in a reference-counted byte buffer and runs them on the
 * software 3D device. Lock hands out the raw bytes, SetExecuteData records where vertices and
 * instructions lie in them, and Execute gives the buffer to the device with a texture stage
 * derived from the viewport's render state.
 */
#include "character/ExecuteBuffer.h"

#include "character/Device3D.h"
#include "character/DirectXErrorText.h"
#include "character/Viewport3D.h"

int32_t DeviceExecuteBuffer::Lock(ExecuteBufferDesc& desc) {
    // Locks do not nest: a second Lock fails and leaves desc untouched.
    if (locked_) return static_cast<int32_t>(kDDDBadParameter);
    locked_ = true;
    desc.bufferSize = static_cast<uint32_t>(bytes_.size());
    desc.data = bytes_.data();
    return kExecuteOk;
}

int32_t DeviceExecuteBuffer::Unlock() {
    if (!locked_) return static_cast<int32_t>(kDDDBadParameter);
    locked_ = false;
    return kExecuteOk;
}

int32_t DeviceExecuteBuffer::SetExecuteData(const ExecuteData& data) {
    // The vertices lie at the start; the rest is checked when it runs.
    layout_ = {data.vertexOffset, data.vertexCount, data.instructionOffset, data.instructionLength};
    return kExecuteOk;
}

void DeviceExecuteBuffer::Release() {
    if (--refs_ <= 0) delete this;
}

ExecuteBuffer::~ExecuteBuffer() {
    if (buffer_) buffer_->Release();
}

int32_t ExecuteBuffer::SetInstructions(ExecuteBufferBuilder& builder) {
    iExecuteBuffer* made = nullptr;
    if (const int32_t code = builder.CreateExecuteBuffer(&made)) return code;
    // The device made it, so it is the device's kind.
    auto* buffer = static_cast<DeviceExecuteBuffer*>(made);
    // The kept pointer takes a reference of its own, and the Release of made below gives up the
    // one that came from the creation. The old buffer is released only after the new one exists,
    // which is why a failed creation costs nothing.
    buffer->AddRef();
    if (buffer_) buffer_->Release();
    buffer_ = buffer;
    made->Release();
    return kExecuteOk;
}

uint32_t ExecuteBuffer::Execute(Viewport3D& viewport, const platform::iSoft3DHandles& handles, cRZRect& extent) {
    // An inverted box, with left beyond right and top beyond bottom, stands for no pixels, so the
    // early return reports nothing drawn.
    extent = {2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1};
    if (!buffer_) return kDDDNotInitialized;
    viewport.MakeCurrent();
    const ViewportRenderState& state = viewport.GetRenderState();
    platform::Soft3DExecuteStage stage;
    stage.op = state.textureBlend == 2 || state.textureBlend == 4 ? platform::Soft3DTextureOp::Modulate
                                                                  : platform::Soft3DTextureOp::Select;
    stage.filter = state.smoothing || state.textureFilter == 2 ? platform::Soft3DFilter::Linear
                                                               : platform::Soft3DFilter::Point;
    stage.clip = clipped_;
    platform::Rect drawn;
    const auto status = device_.Execute(*buffer_, handles, stage, drawn);
    extent = {drawn.left, drawn.top, drawn.right, drawn.bottom};
    return status == platform::Soft3DExecuteStatus::Ok ? kDDDOk : kDDDBadParameter;
}

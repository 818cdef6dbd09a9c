// The software device's execute-buffer runner on arbitrary bytes: the first
// 16 bytes give the layout (vertex offset, vertex count, instruction offset,
// instruction length), the rest is the buffer. It must refuse or draw, never
// read or write outside the buffer, the vertices or the target.
#include "platform/Soft3DExecute.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct AnyHandles final : platform::iSoft3DHandles {
    const platform::Surface* texture = nullptr;
    bool Material(uint32_t handle, platform::Soft3DMaterial& out) const override {
        out = platform::Soft3DMaterial{};
        return handle % 2 == 1;
    }
    const platform::Surface* Texture(uint32_t handle) const override { return handle == 1 ? texture : nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return 0;
    platform::Soft3DExecuteLayout layout;
    std::memcpy(&layout, data, sizeof layout);
    static const std::unique_ptr<platform::Surface> color = platform::Surface::Create(32, 32, platform::PixelLayout::Rgb565);
    static const std::unique_ptr<platform::Surface> depth = platform::Surface::Create(32, 32, platform::PixelLayout::Depth16);
    static const std::unique_ptr<platform::Surface> texture = platform::Surface::Create(4, 4, platform::PixelLayout::Rgb565);
    platform::Soft3DDevice device;
    device.SetTarget(color.get(), depth.get());
    device.SetViewport(color->Bounds());
    AnyHandles handles;
    handles.texture = texture.get();
    platform::Soft3DExecutor executor;
    platform::Rect extent;
    executor.Execute(device, data + 16, size - 16, layout, handles, {}, extent);
    return 0;
}

/*
 * Joins an AnimDevice's surfaces to the software 3D device and keeps the viewports, lights,
 * textures and materials used with them. Init sets anim_, through which Soft3D() is reached, so
 * the drawing calls test it first. A frame goes through BeginDeviceScene, draws by DrawIndexed or
 * Execute, EndDeviceScene and Present, while the AnimDevice reaches the viewports through
 * CollectDamage and EndFrame. Calls that go through Result leave their code in lastResult_; the
 * execute-buffer calls do not.
 */
#include "character/Device3D.h"

#include "character/DirectXErrorText.h"
#include "character/ExecuteBuffer.h"
#include "character/Light.h"
#include "character/Material.h"
#include "character/MaterialLibrary.h"
#include "character/TextureCache.h"
#include "character/Viewport3D.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <new>

Device3D::Device3D()
    : clock_(platform::TimeMs), debug_([](const std::string& text) { std::fputs(text.c_str(), stderr); }) {}

Device3D::~Device3D() {
    // Gives up only the table's reference; a light a caller still holds lives on.
    for (Light* light : lights_) light->Release();
    lights_.clear();
    std::vector<Viewport3D*> viewports;
    // The table is emptied first, so a ForgetViewport call made while a viewport is destroyed
    // cannot change the vector being walked.
    viewports.swap(viewports_);
    for (Viewport3D* viewport : viewports) delete viewport;
    // The library was built on a reference to the texture cache, so it has to go first.
    materials_.reset();
    textures_.reset();
    // The AnimDevice must not keep a pointer to this object, and it has to outlive the device for
    // this call.
    if (anim_) anim_->SetViewports(nullptr);
}

uint32_t Device3D::Init(AnimDevice& anim) {
    if (anim_) return Result(kDDDBadParameter);
    if (!anim.GetRenderTarget()) return Result(kDDDNotInitialized);
    textures_.reset(new (std::nothrow) TextureCache(anim));
    if (!textures_) return Result(kDDDOutOfMemory);
    materials_.reset(new (std::nothrow) MaterialLibrary(*textures_));
    if (!materials_) return Result(kDDDOutOfMemory);
    if (const uint32_t code = textures_->ChooseFormat()) return Result(code);
    // Set only after the steps that can return an error, so IsInitialized stays false when Init
    // fails. It must come before Soft3D(), which goes through it.
    anim_ = &anim;
    target_ = anim.GetRenderTarget();
    depth_ = anim.GetZBuffer();
    width_ = target_->Width();
    height_ = target_->Height();
    Soft3D().SetTarget(target_, depth_);
    anim.SetViewports(this);
    return Result(kDDDOk);
}

uint32_t Device3D::CreateViewport(const cRZRect* rect, Viewport3D** out) {
    if (!out) return Result(kDDDNullPointer);
    *out = nullptr;
    if (!anim_) return Result(kDDDNotInitialized);
    if (viewports_.size() >= kMaxViewports) return Result(kDDDOutOfMemory);
    auto* viewport = new (std::nothrow) Viewport3D(this);
    if (!viewport) return Result(kDDDOutOfMemory);
    const cRZRect whole{0, 0, width_, height_};
    // Setup runs before the viewport enters the table, so a refused one can simply be deleted.
    if (const uint32_t code = viewport->Setup(rect ? *rect : whole)) {
        delete viewport;
        return Result(code);
    }
    viewports_.push_back(viewport);
    *out = viewport;
    return Result(kDDDOk);
}

void Device3D::DeleteViewport(Viewport3D* viewport) {
    const auto it = std::find(viewports_.begin(), viewports_.end(), viewport);
    if (it == viewports_.end()) return;
    // Erased before the delete, so the table holds no dead pointer and the iterator is not used
    // after a nested ForgetViewport.
    viewports_.erase(it);
    delete viewport;
}

void Device3D::ForgetViewport(Viewport3D* viewport) {
    viewports_.erase(std::remove(viewports_.begin(), viewports_.end(), viewport), viewports_.end());
}

// Takes over `light` with its first reference, whatever the outcome. On success that reference
// passes to the caller and the table adds its own; on failure the new light is let go here.
uint32_t Device3D::AddLight(Light* light, Light** out, bool addToViewports) {
    if (!out) {
        delete light;
        return Result(kDDDNullPointer);
    }
    *out = nullptr;
    if (!light) return Result(kDDDOutOfMemory);
    if (lights_.size() >= kMaxLights) {
        // Make room by letting go of a light nobody but the table holds.
        const auto unused = std::find_if(lights_.begin(), lights_.end(), [](Light* l) { return l->RefCount() <= 1; });
        // A count of one is the table's own reference. The light dropped to make room is not
        // brought back if a viewport refuses the new one below.
        if (unused == lights_.end()) {
            light->Release();
            return Result(kDDDOutOfMemory);
        }
        (*unused)->Release();
        lights_.erase(unused);
    }
    light->SetColor(1, 1, 1);
    light->SetIntensity(1);
    light->AddRef();  // the table's
    lights_.push_back(light);
    if (addToViewports) {
        for (Viewport3D* viewport : viewports_) {
            if (const uint32_t code = viewport->AddLight(light); code) {
                // Every viewport is asked, including those the outer loop had not reached.
                for (Viewport3D* v : viewports_) v->RemoveLight(light);
                // The new light was pushed last, so this takes out that light and no other. The
                // two releases then give back the table's reference and the creator's.
                lights_.pop_back();
                light->Release();
                light->Release();
                return Result(code);
            }
        }
    }
    *out = light;
    return Result(kDDDOk);
}

// A failed allocation passes null on, which AddLight answers with kDDDOutOfMemory. The three
// creators below work the same way.
uint32_t Device3D::CreateDirectionalLight(Light** out, bool addToViewports) {
    return AddLight(new (std::nothrow) DirectionalLight, out, addToViewports);
}

uint32_t Device3D::CreatePointLight(Light** out, bool addToViewports) {
    return AddLight(new (std::nothrow) PointLight, out, addToViewports);
}

uint32_t Device3D::CreateParallelPointLight(Light** out, bool addToViewports) {
    return AddLight(new (std::nothrow) ParallelPointLight, out, addToViewports);
}

uint32_t Device3D::CreateSpotLight(Light** out, bool addToViewports) {
    return AddLight(new (std::nothrow) SpotLight, out, addToViewports);
}

uint32_t Device3D::SetRenderTarget(platform::Surface* color, platform::Surface* depth) {
    if (!anim_) return Result(kDDDNotInitialized);
    if (!color) return Result(kDDDNullPointer);
    const uint32_t start = clock_();
    // The software device is asked first, so a refused surface leaves the old target, depth and
    // size in place.
    if (!Soft3D().SetTarget(color, depth)) return Result(kDDDUnknownPixelFormat);
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    const uint32_t took = clock_() - start;
    if (took > kSlowTargetMs) debug_("Changing D3DRenderTarget took " + std::to_string(took) + "ms\n");
    target_ = color;
    depth_ = depth;
    width_ = color->Width();
    height_ = color->Height();
    textures_->RefreshHandles();
    // Textures come before materials, as in RestoreCharacterDevice. An error here is answered with
    // the new target already in use.
    return Result(materials_->RestoreAll());
}

uint32_t Device3D::GetTexture(const char* name, Texture** out) {
    if (!textures_) return Result(kDDDNotInitialized);
    return Result(textures_->GetTexture(name, out));
}

uint32_t Device3D::FindMaterial(const char* name, Material** out) {
    if (!materials_) return Result(kDDDNotInitialized);
    return Result(materials_->CreateNamed(name, out));
}

void Device3D::ReleaseMaterial(Material* material) {
    if (material) material->Release();
}

uint32_t Device3D::Present() { return Result(anim_ ? anim_->Update() : kDDDNotInitialized); }

uint32_t Device3D::RestoreSurfaces() {
    if (!anim_) return Result(kDDDNotInitialized);
    anim_->RestoreSurfaces();
    // The current target may be one given to SetRenderTarget and not the AnimDevice's. The answer
    // is kDDDOk even if a surface stays lost; BeginDeviceScene reports that.
    for (platform::Surface* s : {target_, depth_})
        if (s && s->IsLost()) s->Restore();
    return Result(kDDDOk);
}

uint32_t Device3D::BeginDeviceScene() {
    if (!anim_) return Result(kDDDNotInitialized);
    if ((target_ && target_->IsLost()) || (depth_ && depth_->IsLost())) return Result(Viewport3D::kSurfaceLost);
    // A scene's colours are worked out once a pixel, when it ends.
    Soft3D().DeferShading();
    return Result(kDDDOk);
}

// Closes what BeginDeviceScene opened. It belongs before Present, since the deferred colours are
// worked out only here.
uint32_t Device3D::EndDeviceScene() {
    if (!anim_) return Result(kDDDNotInitialized);
    Soft3D().ResolveShading();
    return Result(kDDDOk);
}

void Device3D::SendRenderState(const ViewportRenderState& state) {
    ++stateSends_;
    // One flag fills both depth arguments, so the two settings always switch together. The send is
    // counted even before Init.
    if (anim_) Soft3D().SetDepth(state.zEnable, state.zEnable);
}

platform::Rect Device3D::DrawIndexed(const platform::Soft3DVertex* vertices, uint32_t first, uint32_t count,
                                     const uint16_t* indices, size_t indexCount, bool clip) {
    ++draws_;
    if (!anim_) return platform::Soft3DDevice::EmptyExtents();
    return Soft3D().DrawIndexed(vertices, first, count, indices, indexCount, clip);
}

// `out` must not be null, as it is cleared before any check.
int32_t Device3D::CreateExecuteBuffer(const ExecuteBufferDesc& desc, iExecuteBuffer** out) {
    *out = nullptr;
    if (!anim_) return static_cast<int32_t>(kDDDNotInitialized);
    if (desc.size != 20 || !(desc.flags & kExecuteBufferSize) || desc.bufferSize > DeviceExecuteBuffer::kMaxSize)
        return static_cast<int32_t>(kDDDBadParameter);
    // The catch covers the buffer object and whatever its constructor allocates; `out` then stays
    // null.
    try {
        *out = new DeviceExecuteBuffer(desc.bufferSize);
    } catch (const std::bad_alloc&) {
        return static_cast<int32_t>(kDDDOutOfMemory);
    }
    return kExecuteOk;
}

platform::Soft3DExecuteStatus Device3D::Execute(const DeviceExecuteBuffer& buffer,
                                                const platform::iSoft3DHandles& handles,
                                                const platform::Soft3DExecuteStage& stage, platform::Rect& extent) {
    ++draws_;
    // Set before the early return, so a caller can merge the box even when nothing was drawn.
    extent = platform::Soft3DDevice::EmptyExtents();
    if (!anim_) return platform::Soft3DExecuteStatus::Ok;
    const std::vector<uint8_t>& bytes = buffer.Bytes();
    return executor_.Execute(Soft3D(), bytes.data(), bytes.size(), buffer.Layout(), handles, stage, extent);
}

// Adds to `rects` without clearing it, so what the caller has gathered stays.
void Device3D::CollectDamage(std::vector<cRZRect>& rects) {
    for (Viewport3D* viewport : viewports_) {
        const auto& update = viewport->GetUpdateRects().Rects();
        const auto& clear = viewport->GetClearRects().Rects();
        rects.insert(rects.end(), update.begin(), update.end());
        rects.insert(rects.end(), clear.begin(), clear.end());
    }
}

void Device3D::EndFrame() {
    for (Viewport3D* viewport : viewports_) viewport->EndFrame();
}

uint32_t RestoreCharacterDevice(Device3D& device) {
    // Checked first because Textures() and Materials() dereference pointers that are null until
    // Init makes them. The codes are returned directly, without being stored in lastResult_.
    if (!device.IsInitialized()) return kDDDNotInitialized;
    device.Textures().ReleaseAll();
    // The materials let go before the textures are read again, and are restored only once those
    // are back. A failure on the way leaves the later steps undone.
    if (const uint32_t code = device.Materials().ReleaseAll()) return code;
    if (const uint32_t code = device.Textures().ReloadAll()) return code;
    return device.Materials().RestoreAll();
}

/*
 * Keeps a render target, a z-buffer and a copy of the screen together, and carries changed
 * rectangles from the first to the last. One of the two Init functions must succeed before Update
 * has anything to copy. Between frames, drawing code adds to the damage lists; Update gathers
 * them, blits each rectangle into the screen copy and passes the touched ones to the presenter.
 * Damage is repeated for one further frame before it is dropped. Set-up, loading and Update share
 * lastResult_, where zero means success.
 */
#include "character/AnimDevice.h"

#include "character/DirectXErrorText.h"
#include "framework/cDataFileCatalog.h"
#include "platform/Clock.h"
#include "platform/Presenter.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <iterator>

namespace {

platform::Rect ToRect(const cRZRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Right and bottom are exclusive, so a rectangle of zero width or height is empty, and so is an
// inverted one.
bool IsEmpty(const cRZRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Rectangles that do not meet give a default rectangle, which callers then drop through IsEmpty.
cRZRect Clip(const cRZRect& r, const cRZRect& to) {
    cRZRect out;
    if (!out.Intersect(r, to)) return {};
    return out;
}

// Texture files are read whole; nothing of ours comes near this.
constexpr uint32_t kMaxImageBytes = 64u << 20;

// Set by the program before its meshes are made.
bool gOldInterfacesForced = false;

}  // namespace

void AnimDevice::ForceOldInterfaces(bool on) { gOldInterfacesForced = on; }
bool AnimDevice::OldInterfacesForced() { return gOldInterfacesForced; }

AnimDevice::AnimDevice() : clock_(platform::TimeMs) {}

AnimDevice::~AnimDevice() { ReleaseSurfaces(); }

// The record keeps `hardware` at its default of false, so with this list a preference for hardware
// falls through to the search by name.
std::vector<AnimDevice::DeviceRecord> AnimDevice::EnumerateDevices() const {
    DeviceRecord rgb;
    rgb.name = "RGB Emulation";
    rgb.description = "Software rasteriser: 16-bit colour, 16-bit depth shared with the sprites";
    rgb.guid = {0xA4, 0x66, 0x5C, 0x60, 0x25, 0x99, 0xCF, 0x11, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    return {rgb};
}

// Reads rasteriser_, so that must be set first. When no record fits, chosen_ keeps the nameless
// default set here and the call fails. With only the RGB record listed, rasteriser 1 succeeds,
// while 0 asks for the ramp device and is not found; 2 succeeds only when hardware is preferred.
uint32_t AnimDevice::ChooseDevice(bool preferHardware) {
    chosen_ = DeviceRecord{};
    chosen_.guid = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
    devices_ = EnumerateDevices();
    const char* wanted = nullptr;
    if (preferHardware) {
        // The search runs backwards, so the last hardware record in the list wins.
        for (auto it = devices_.rbegin(); it != devices_.rend(); ++it)
            if (it->hardware) {
                chosen_ = *it;
                return Result(kDDDOk);
            }
        wanted = rasteriser_ != 0 ? "RGB Emulation" : "Ramp Emulation";
    } else {
        wanted = rasteriser_ == 2 ? "Reference Rasterizer" : (rasteriser_ == 1 ? "RGB Emulation" : "Ramp Emulation");
    }
    for (const DeviceRecord& d : devices_)
        if (d.name == wanted) {
            chosen_ = d;
            return Result(kDDDOk);
        }
    return Result(kDDDDeviceNameNotFound);
}

// LoadTextureImage depends on the image type and its two subtypes registered here. The search
// paths are assigned afresh, so changes made through the path accessors before an Init are lost.
void AnimDevice::RegisterKinds() {
    cDataFileCatalog& catalog = GetDataFileCatalog();
    const uint32_t image = MakeTypeCode("IMAG"), zbuffer = MakeTypeCode("ZBUF"), mesh = MakeTypeCode("Mesh");
    catalog.RegisterType(image);
    catalog.AddSubType(image, MakeTypeCode("BMP"));
    catalog.AddSubType(image, MakeTypeCode("PPM"));
    catalog.RegisterType(zbuffer);
    catalog.AddSubType(zbuffer, MakeTypeCode("ZBF"));
    catalog.RegisterType(mesh);
    catalog.AddSubType(mesh, MakeTypeCode("MSB"));
    catalog.AddSubType(mesh, MakeTypeCode("MSH"));
    bitmapPath_ = cRZSearchPath("Bitmaps; ../Bitmaps");
    zBufferPath_ = cRZSearchPath("ZBuffers; ../ZBuffers");
    texturePath_ = cRZSearchPath("Textures; ../Textures");
}

// Both the current and the previous list get the whole device rectangle, so the next two updates
// each copy the full picture. deviceRect_ must be final by then.
void AnimDevice::ResetDamage() {
    for (cGZDirtyRegion* list : {&damage_, &damageLast_}) {
        list->Clear();
        list->AddRect(deviceRect_);
    }
    damage2_.Clear();
    damage2Last_.Clear();
}

// The settings are stored before any check, so a failed call still changes them. ChooseDevice
// needs the rasteriser stored, and ResetDamage comes last because CreateSurfaces may enlarge
// deviceRect_.
uint32_t AnimDevice::InitOwn(platform::Presenter* presenter, bool fullscreen, bool preferHardware, int32_t width,
                             int32_t height, int32_t bitDepth, int32_t rasteriserChoice) {
    presenter_ = presenter;
    fullscreen_ = fullscreen;
    preferHardware_ = preferHardware;
    rasteriser_ = rasteriserChoice;
    bitDepth_ = bitDepth;
    ownsScreen_ = true;
    // Our screen is 16 bits whatever the desktop is; no mode is switched.
    if (bitDepth != 16 || width <= 0 || height <= 0) return Result(kDDDNoSuchDevice);
    deviceRect_ = {0, 0, width, height};
    if (const uint32_t code = ChooseDevice(preferHardware)) return code;
    RegisterKinds();
    if (const uint32_t code = CreateSurfaces(width, height, true)) return code;
    ResetDamage();
    return Result(kDDDOk);
}

// The target and a given z-buffer are kept as plain pointers, so they must outlive their use here.
// Argument checks and the choice of device come before ReleaseSurfaces, so a failure there leaves
// earlier surfaces in place.
uint32_t AnimDevice::InitShared(platform::Presenter* presenter, platform::Surface* renderTarget,
                                platform::Surface* zBuffer, int32_t width, int32_t height, int32_t bitDepth,
                                bool fullscreen, bool hardware, const Guid* deviceGuid, int32_t rasteriserChoice,
                                int32_t zDepth) {
    presenter_ = presenter;
    fullscreen_ = fullscreen;
    rasteriser_ = rasteriserChoice;
    zDepth_ = zDepth;
    bitDepth_ = bitDepth;
    ownsScreen_ = false;
    if (!renderTarget || !platform::IsColorLayout(renderTarget->Layout())) return Result(kDDDNullPointer);
    // Colour and depth are addressed by the same pixel position, so the two surfaces must match in
    // size exactly.
    if (zBuffer && (zBuffer->Layout() != platform::PixelLayout::Depth16 || zBuffer->Width() != renderTarget->Width() ||
                    zBuffer->Height() != renderTarget->Height()))
        return Result(kDDDBadParameter);
    // The device never reaches past the target: asking for 800 across on a target 640 wide gives
    // 640.
    deviceRect_ = {0, 0, std::min(width, renderTarget->Width()), std::min(height, renderTarget->Height())};
    if (deviceGuid) {
        devices_ = EnumerateDevices();
        // A GUID that is not in the list is not an error: it is kept with the caller's hardware
        // flag and an empty name. A listed one brings its full record, whose own hardware flag
        // replaces the caller's.
        chosen_ = DeviceRecord{};
        chosen_.guid = *deviceGuid;
        chosen_.hardware = hardware;
        for (const DeviceRecord& d : devices_)
            if (d.guid == *deviceGuid) chosen_ = d;
    } else if (const uint32_t code = ChooseDevice(hardware)) {
        return code;
    }
    ReleaseSurfaces();
    renderTarget_ = renderTarget;
    if (zBuffer) {
        zBuffer_ = zBuffer;
    } else {
        ownZBuffer_ = platform::Surface::Create(renderTarget->Width(), renderTarget->Height(),
                                                platform::PixelLayout::Depth16);
        if (!ownZBuffer_) return Result(kDDDOutOfMemory);
        ownZBuffer_->Fill(nullptr, 0xFFFF);
        zBuffer_ = ownZBuffer_.get();
    }
    // The screen copy follows the presenter's size, which may differ from the target's; Update
    // therefore clips to both.
    const int32_t screenW = presenter ? presenter->Width() : renderTarget->Width();
    const int32_t screenH = presenter ? presenter->Height() : renderTarget->Height();
    primary_ = platform::Surface::Create(screenW, screenH, renderTarget->Layout());
    if (!primary_) return Result(kDDDOutOfMemory);
    surfaceRect_ = {0, 0, screenW, screenH};
    soft3d_.SetTarget(renderTarget_, zBuffer_);
    soft3d_.SetViewport({0, 0, deviceRect_.right, deviceRect_.bottom});
    RegisterKinds();
    ResetDamage();
    return Result(kDDDOk);
}

// Drops the old surfaces first, even if making the new ones then fails. Each side is raised to at
// least 50, so 30 by 200 becomes 50 by 200. Without a presenter the screen copy takes that size
// and the Rgb565 layout.
uint32_t AnimDevice::CreateSurfaces(int32_t width, int32_t height, bool withZBuffer) {
    ReleaseSurfaces();
    width = std::max(width, kMinSurfaceSide);
    height = std::max(height, kMinSurfaceSide);
    deviceRect_ = {0, 0, width, height};
    const platform::PixelLayout layout = presenter_ ? presenter_->Layout() : platform::PixelLayout::Rgb565;
    const int32_t screenW = presenter_ ? presenter_->Width() : width;
    const int32_t screenH = presenter_ ? presenter_->Height() : height;
    primary_ = platform::Surface::Create(screenW, screenH, layout);
    ownRenderTarget_ = platform::Surface::Create(width, height, layout);
    if (withZBuffer) ownZBuffer_ = platform::Surface::Create(width, height, platform::PixelLayout::Depth16);
    // One failed allocation releases the others too, so no partial set remains and Update returns
    // early.
    if (!primary_ || !ownRenderTarget_ || (withZBuffer && !ownZBuffer_)) {
        ReleaseSurfaces();
        return Result(kDDDOutOfMemory);
    }
    primary_->Fill(nullptr, 0);
    ownRenderTarget_->Fill(nullptr, 0);
    if (ownZBuffer_) ownZBuffer_->Fill(nullptr, 0xFFFF);
    surfaceRect_ = {0, 0, screenW, screenH};
    renderTarget_ = ownRenderTarget_.get();
    zBuffer_ = ownZBuffer_.get();
    soft3d_.SetTarget(renderTarget_, zBuffer_);
    soft3d_.SetViewport({0, 0, width, height});
    return Result(kDDDOk);
}

void AnimDevice::ReleaseSurfaces() {
    // The 3D device is detached before the surfaces are freed, or it would still point at them.
    // Borrowed surfaces are only forgotten, since the owning pointers never held them.
    soft3d_.SetTarget(nullptr, nullptr);
    renderTarget_ = nullptr;
    zBuffer_ = nullptr;
    ownRenderTarget_.reset();
    ownZBuffer_.reset();
    primary_.reset();
}

// Covers borrowed surfaces as well, and reports success whatever Restore did.
uint32_t AnimDevice::RestoreSurfaces() {
    for (platform::Surface* s : {primary_.get(), renderTarget_, zBuffer_})
        if (s && s->IsLost()) s->Restore();
    return Result(kDDDOk);
}

// Only the latest move before an Update counts; a second call replaces the first.
void AnimDevice::SetPresentRects(const cRZRect& source, const cRZRect& destination) {
    movePending_ = true;
    moveSource_ = source;
    moveDestination_ = destination;
}

// Holds until the next Update, which clears the flag but leaves the rectangle's values.
void AnimDevice::SetClipRect(const cRZRect& rect) {
    clipRect_ = rect;
    hasClipRect_ = true;
}

// The damage list is borrowed, and Update reads it only while the background is marked in use.
// Update does not clear it, so rectangles left in it are copied again each frame.
void AnimDevice::SetBackground(platform::Surface* surfaceA, platform::Surface* surfaceB, cGZDirtyRegion* damage) {
    backgroundA_ = surfaceA;
    backgroundB_ = surfaceB;
    backgroundDamage_ = damage;
}

void AnimDevice::SetDrawCallback(DrawCallback callback, void* houseViewer) {
    drawCallback_ = callback;
    drawCallbackViewer_ = houseViewer;
}

// Uses primary_ unchecked once there is something to show; Update, its caller, has already made
// sure it exists.
void AnimDevice::PresentRects(const std::vector<cRZRect>& rects) {
    if (!presenter_ || rects.empty()) return;
    std::vector<platform::Rect> list;
    list.reserve(rects.size());
    for (const cRZRect& r : rects) list.push_back(ToRect(r));
    presenter_->Present(*primary_, list);
}

// The frame is counted even without surfaces. In that case the stored result is returned, so a
// failed set-up keeps showing its code.
uint32_t AnimDevice::Update() {
    hasClipRect_ = false;
    ++frames_;
    if (!primary_ || !renderTarget_) return lastResult_;
    RestoreSurfaces();

    std::vector<cRZRect> shown;
    // The screen move first (a scroll), within the screen.
    if (movePending_) {
        movePending_ = false;
        // The two rectangles are clipped separately and the move is made only if their sizes still
        // agree. On a screen 640 wide, moving 0..640 to -10..630 leaves widths of 640 and 630, so
        // it is dropped and not tried again.
        const cRZRect src = Clip(moveSource_, surfaceRect_), dst = Clip(moveDestination_, surfaceRect_);
        if (!IsEmpty(src) && !IsEmpty(dst) && src.right - src.left == dst.right - dst.left &&
            src.bottom - src.top == dst.bottom - dst.top) {
            primary_->Blit(*primary_, ToRect(src), ToRect(dst));
            shown.push_back(dst);
        }
    }

    // This frame's and the last frame's damage, the viewports' lists and the
    // background's, each clipped to the device; empty ones are skipped.
    working_.clear();
    // Rectangles are not merged, so an overlap is blitted and counted once for each list it came
    // from.
    for (const cGZDirtyRegion* list : {&damage_, &damageLast_, &damage2_, &damage2Last_})
        working_.insert(working_.end(), list->Rects().begin(), list->Rects().end());
    if (viewports_) viewports_->CollectDamage(working_);
    if (backgroundInUse_ && backgroundDamage_)
        working_.insert(working_.end(), backgroundDamage_->Rects().begin(), backgroundDamage_->Rects().end());
    // Source and destination use the same coordinates, so a copy must lie inside both the device
    // and the screen.
    const cRZRect copyArea = Clip(deviceRect_, surfaceRect_);
    size_t count = 0;
    for (const cRZRect& r : working_) {
        const cRZRect c = Clip(r, copyArea);
        if (IsEmpty(c)) continue;
        primary_->Blit(*renderTarget_, ToRect(c), ToRect(c));
        shown.push_back(c);
        ++count;
    }
    presentedLast_ = count;
    if (drawCallback_) {
        drawCallback_(drawCallbackViewer_);
        // The callback may have drawn anywhere after the damage was copied, so the whole shared
        // area is copied again. This copy is not included in presentedLast_.
        if (!IsEmpty(copyArea)) {
            primary_->Blit(*renderTarget_, ToRect(copyArea), ToRect(copyArea));
            shown.push_back(copyArea);
        }
    }
    PresentRects(shown);

    // End of frame: this frame's damage becomes the last frame's.
    damageLast_.Clear();
    // Each list is saved before it is cleared; the other order would lose the repeat in the next
    // frame. Damage added by the callback, too late for this gathering, is also picked up that
    // way.
    damageLast_.AddRegion(damage_);
    damage_.Clear();
    damage2Last_.Clear();
    damage2Last_.AddRegion(damage2_);
    damage2_.Clear();
    if (viewports_) viewports_->EndFrame();
    return Result(kDDDOk);
}

// Runs real updates, so the frame count rises and the presenter is called. The first full-size
// update is not timed; later ones add the top left quarter, 320 by 240 on a 640 by 480 device.
int32_t AnimDevice::RunTimingTest() {
    noFlip_ = true;
    int32_t count = 0;
    try {
        damage_.AddRect(deviceRect_);
        Update();
        const cRZRect quarter{0, 0, deviceRect_.right / 2, deviceRect_.bottom / 2};
        const uint32_t start = clock_();
        // Unsigned subtraction survives a clock wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. The clock
        // must advance, or the loop does not end.
        while (clock_() - start < 250) {
            damage_.AddRect(quarter);
            Update();
            ++count;
        }
    } catch (...) {
        // An exception ends the test early, and the count reached so far is still returned.
        std::fputs("DDD Timing test crashed!\n", stderr);
    }
    noFlip_ = false;
    return count;
}

// The z-buffer flag is tested first and ignores the masks. Colour masks must match a row exactly:
// F800, 07E0, 001F gives 7 and 16, while the same masks with red and blue swapped give 0 and 0.
int32_t AnimDevice::ClassifyPixelFormat(const AnimPixelFormat& f, int32_t* second) {
    int32_t kind = 0, depth = 0;
    if (f.zBuffer) {
        kind = 10;
        depth = f.bitCount;
    } else if (f.rgb && f.bitCount == 16) {
        struct Row {
            uint32_t r, g, b;
            int32_t kind;
        };
        static constexpr Row kRows[] = {{0x7C00, 0x03E0, 0x001F, 5},
                                        {0xF800, 0x07E0, 0x001F, 7},
                                        {0xFC00, 0x03E0, 0x001F, 6},
                                        {0xF800, 0x07C0, 0x003F, 8}};
        for (const Row& row : kRows)
            if (f.redMask == row.r && f.greenMask == row.g && f.blueMask == row.b) {
                kind = row.kind;
                depth = 16;
            }
    }
    if (second) *second = depth;
    return kind;
}

uint32_t AnimDevice::LoadTextureImage(TextureImage& out, const char* name, const TexturePixelFormat& format,
                                      const TexturePalette* palette) {
    if (!name) return Result(kDDDNullPointer);
    cDataFileCatalog::DirectoryList directories;
    for (int i = 0; i < texturePath_.GetCount(); ++i) directories.push_back(texturePath_.GetDirectory(i).c_str());
    cDataFileHandle handle;
    if (GetDataFileCatalog().OpenByName(handle, directories, MakeTypeCode("IMAG"), name) != kDataFileOk ||
        !handle.GetStream())
        return Result(kDDDBitmapNotFound);
    const uint32_t kind = handle.GetTypeCode();
    const bool bmp = kind == MakeTypeCode("BMP"), ppm = kind == MakeTypeCode("PPM");
    if (!bmp && !ppm) return Result(kDDDImageKindNotReadable);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (handle.GetSize() > kMaxImageBytes) return Result(kDDDFileReadError);
    std::string bytes(handle.GetSize(), '\0');
    handle.GetStream()->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read trims the buffer to what arrived, so the readers never take the zero padding
    // for file data.
    bytes.resize(static_cast<size_t>(handle.GetStream()->gcount()));
    const uint32_t code = bmp ? ReadBmpTexture(bytes, format, out) : ReadPpmTexture(bytes, format, out);
    if (code) return Result(code);
    // A palette passed with a format that is not palettized is ignored.
    if (palette && format.palettized) return Result(RemapToPalette(out, *palette));
    return Result(kDDDOk);
}

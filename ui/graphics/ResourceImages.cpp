/*
 * Finds a picture's file by id and turns it into a buffer the caller owns one reference to.
 * LoadScripts fills the map first; LoadImageByResID then looks up the current language and after
 * it language 0, and picks a loader by file extension and run-length flag. The loaders are
 * function objects, by default the codec, the buffer's own loader and the resource-file reader
 * below. The free functions pass calls on to one installed object, and the loading methods hold
 * the shared image lock from start to end.
 */
#include "ui/graphics/ResourceImages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>

#include "framework/cRZCriticalSection.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/MemHandle.h"
#include "resfile/TypeCode.h"
#include "resfile/iResFile.h"
#include "ui/graphics/KoralImageFile.h"
#include "ui/graphics/RTScript.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

cGZResourceImages* gImages = nullptr;

// Holds the image lock for one load.
class ImageLockHold {
public:
    ImageLockHold() { GZImageLock().Enter(); }
    ~ImageLockHold() { GZImageLock().Leave(); }
    // A copy would leave the lock a second time when destroyed.
    ImageLockHold(const ImageLockHold&) = delete;
    ImageLockHold& operator=(const ImageLockHold&) = delete;
};

// A file read through the codec into a new buffer of the screen's layout.
cGZBuffer* CodecBuffer(const std::string& path) {
    KoralImage image;
    if (!ReadCodecImage(path, image) || image.width <= 0 || image.height <= 0) return nullptr;
    auto* buffer = new cGZBuffer;
    const int32_t format = cGZBuffer::GetScreenFormat();
    // Locked before the bits are asked for, as locking is what sets the pointer GetBits returns.
    // On failure the buffer is deleted directly, since no reference has been added yet.
    if (!buffer->Init(image.width, image.height, format, 16, nullptr, 0, 0) || !buffer->Lock(64)) {
        delete buffer;
        return nullptr;
    }
    // Each channel's share of a pixel in the screen's layout, looked up: a
    // full-screen picture is half a million pixels, converted at every start.
    std::array<uint16_t, 256> red{}, green{}, blue{};
    for (uint32_t v = 0; v < 256; ++v) {
        const auto c = static_cast<uint8_t>(v);
        red[v] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, c, 0, 0));
        green[v] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, 0, c, 0));
        blue[v] = static_cast<uint16_t>(cGZBuffer::MakeColorFor(format, 0, 0, c));
    }
    // Through plain pointers: an unoptimised or instrumented build calls
    // the array's index operator for each of the three looks a pixel.
    const uint16_t* reds = red.data();
    const uint16_t* greens = green.data();
    const uint16_t* blues = blue.data();
    uint16_t* bits = buffer->GetBits();
    // GetPitch answers in bytes; halved, it steps in 16-bit pixels.
    const int32_t pitch = buffer->GetPitch() / 2;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint32_t* from = image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
        uint16_t* to = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t p = from[x];
            // The three shares use separate bits, so joining them gives the whole pixel. In the
            // 565 layout 0xFF8040 becomes 0xF800 | 0x0400 | 0x0008, that is 0xFC08.
            to[x] = static_cast<uint16_t>(reds[(p >> 16) & 0xFF] | greens[(p >> 8) & 0xFF] | blues[p & 0xFF]);
        }
    }
    buffer->Unlock(64);
    buffer->AddRef();
    return buffer;
}

cGZBuffer* ResourceBitmap(iResFile* file, int32_t id, int32_t) {
    // An id outside the signed 16-bit range, such as 40000, finds no picture.
    if (!file || id < INT16_MIN || id > INT16_MAX) return nullptr;
    MemHandle handle = file->GetResource(TypeCode("BMP_"), static_cast<ResId>(id), nullptr);
    if (!handle) return nullptr;
    // The bytes are copied out before the resource is released, so the buffer does not depend on
    // the handle. A negative size counts as empty.
    std::string bytes(reinterpret_cast<const char*>(GetMemHandleData(handle)),
                      static_cast<size_t>(std::max(GetMemHandleSize(handle), int32_t{0})));
    file->ReleaseResource(handle);
    auto* buffer = new cGZBuffer;
    if (!buffer->LoadImageBytes(std::move(bytes))) {
        delete buffer;
        return nullptr;
    }
    buffer->AddRef();
    return buffer;
}

}  // namespace

// Bitmap files and other image files both go through the codec by default; the mode is not used by
// any of these loaders.
ResourceImageLoaders ResourceImageLoaders::Defaults() {
    ResourceImageLoaders loaders;
    loaders.bufferFile = [](cGZBuffer& buffer, const std::string& path) { return buffer.LoadImageFile(path); };
    loaders.bitmapFile = [](const std::string& path, int32_t) { return CodecBuffer(path); };
    loaders.imageFile = CodecBuffer;
    loaders.resFile = ResourceBitmap;
    return loaders;
}

cGZResourceImages::cGZResourceImages(std::string interfaceFolder, std::function<int32_t()> currentLanguage,
                                     ResourceImageLoaders loaders)
    : mFolder(std::move(interfaceFolder)), mLanguage(std::move(currentLanguage)), mLoaders(std::move(loaders)) {
    // Filled in one by one, so a caller may replace a single loader and keep the rest.
    const ResourceImageLoaders defaults = ResourceImageLoaders::Defaults();
    if (!mLoaders.bufferFile) mLoaders.bufferFile = defaults.bufferFile;
    if (!mLoaders.bitmapFile) mLoaders.bitmapFile = defaults.bitmapFile;
    if (!mLoaders.imageFile) mLoaders.imageFile = defaults.imageFile;
    if (!mLoaders.resFile) mLoaders.resFile = defaults.resFile;
    // Without a language source only entries for every language are found.
    if (!mLanguage) mLanguage = [] { return 0; };
}

size_t cGZResourceImages::LoadScripts() {
    size_t read = 0;
    for (const platform::DirectoryEntry& entry : platform::ListDirectory(mFolder, "*.RT")) {
        if (entry.isDirectory) {
            // A folder by a script's name holds the interface's pictures back: told.
            const std::string path = mFolder + entry.name;
            platform::NoteRefused(platform::NotAFileSentence(path), path);
            continue;
        }
        // Each script gets its own reader, so symbols included by one are unknown to the next; the
        // map is what they share. The language is asked for anew each time.
        RTScript script(mMap, mLanguage());
        if (script.LoadScript(mFolder + entry.name)) ++read;
    }
    return read;
}

bool cGZResourceImages::LoadImageByResID(int32_t id, cGZBuffer*& out, int32_t mode) {
    ImageLockHold hold;
    out = nullptr;
    // A picture that is listed for the current language but fails to load also falls through to
    // the entry for language 0.
    for (const int32_t language : {mLanguage(), 0}) {
        std::string location;
        int32_t rle = 0;
        if (!mMap.Lookup(id, language, location, rle)) continue;
        const std::string path = mFolder + location;
        std::string extension = ImageFileExtension(path);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        cGZBuffer* buffer = nullptr;
        // Lower-cased above, so "BMP" and "bmp" take the same path.
        if (extension != "bmp") {
            buffer = mLoaders.imageFile(path);
        } else if (rle) {
            buffer = new cGZBuffer;
            // The reference is added before loading so that Release destroys the buffer on
            // failure; on success the same reference passes to the caller.
            buffer->AddRef();
            if (!mLoaders.bufferFile(*buffer, path)) {
                buffer->Release();
                buffer = mLoaders.bitmapFile(path, mode);
            }
        } else {
            buffer = mLoaders.bitmapFile(path, mode);
        }
        if (buffer) {
            buffer->SetResourceId(id);
            out = buffer;
            return true;
        }
    }
    return false;
}

bool cGZResourceImages::LoadImageFromResFile(iResFile* file, int32_t id, cGZBuffer*& out, int32_t mode) {
    ImageLockHold hold;
    out = mLoaders.resFile(file, id, mode);
    return out != nullptr;
}

// Only the pointer is kept: the object installed before is not deleted, and the new one must
// outlive its use here.
void GZSetResourceImages(cGZResourceImages* images) { gImages = images; }
cGZResourceImages* GZGetResourceImages() { return gImages; }

bool LoadImageByResID(int32_t id, cGZBuffer*& out, int32_t mode) {
    // Cleared first, so the caller has a null buffer even when nothing is installed.
    out = nullptr;
    return gImages && gImages->LoadImageByResID(id, out, mode);
}

bool LoadImageFromResFile(iResFile* file, int32_t id, cGZBuffer*& out, int32_t mode) {
    out = nullptr;
    return gImages && gImages->LoadImageFromResFile(file, id, out, mode);
}

cIGZCriticalSection& GZImageLock() {
    // Built on first use, so it is ready whichever static object asks for it first.
    static cRZCriticalSection lock;
    return lock;
}

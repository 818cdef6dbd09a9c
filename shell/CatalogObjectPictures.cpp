/*
 * Supplies an object's two catalogue pictures, from its own file or by drawing its icon on the
 * frames. Load first tries the stored pair, falls back to drawing, and under `rebuild` skips the
 * stored pair and writes the drawn ones back. The pictures stay referenced here until Release,
 * which the destructor and each new Load call.
 */
#include "shell/CatalogObjectPictures.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectDefinitionRecord.h"
#include "neighborhood/BitmapFile.h"
#include "neighborhood/BitmapWriter.h"
#include "neighborhood/CataloguePictures.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"

namespace shell {

namespace {

// A copy of a frame picture to draw on.
cGZBuffer* CatalogObjectFrameCopy(cGZBuffer& frame) {
    cGZBuffer* copy = GZCreateScreenBuffer(frame.Width(), frame.Height());
    // Drawing goes onto a copy because the frames are shared by all entries; an icon drawn
    // straight onto one would show up in every later picture.
    if (copy != nullptr) copy->Blit(frame, {0, 0, frame.Width(), frame.Height()}, {0, 0, frame.Width(), frame.Height()});
    return copy;
}

// The member of an object's resource file that keeps its pictures: the
// ".spf" one when the object has both, as the resource layer reads them.
std::string CatalogObjectPictureFile(const std::string& path) {
    if (platform::FileExists(path)) return path;
    for (const char* extension : {".spf", ".iff"})
        if (platform::FileExists(path + extension)) return path + extension;
    // Neither file exists here, so Load's existence check fails and this path is what StoreFailure
    // reports.
    return path + ".iff";
}

}  // namespace

CatalogObjectPictures::~CatalogObjectPictures() { Release(); }

void CatalogObjectPictures::Release() {
    for (cGZBuffer*& picture : mPictures) {
        if (picture != nullptr) picture->Release();
        picture = nullptr;
    }
}

int32_t CatalogObjectPictures::PictureId(int32_t catalogueNumber, int32_t which) {
    // For catalogue number 100 the ids are 2100 and 4100. A `which` other than 1 counts as picture
    // 0, unlike in Get, which returns null outside the range.
    return catalogueNumber + kIdOffsets[static_cast<size_t>(which == 1 ? 1 : 0)];
}

cGZBuffer* CatalogObjectPictures::Get(int32_t which) const {
    return which >= 0 && which < kCount ? mPictures[static_cast<size_t>(which)] : nullptr;
}

void CatalogObjectPictures::Load(tova::ObjectDefinition& definition, const Drawing& drawing, bool rebuild) {
    // Clears the result of an earlier Load, so the object can be loaded again without leaking
    // references or keeping old counts.
    Release();
    mnLoaded = mnDrawn = 0;
    mStoreFailure.clear();
    if (!definition.HasMainOrMaster()) return;
    const int32_t number = definition.GetRecord().Word(tova::ObjectDefinitionRecord::kCatalogStringsId);
    iResFile* own = definition.GetOwnFile();
    if (!rebuild && own != nullptr) {
        for (int32_t i = 0; i < kCount; ++i) {
            cGZBuffer* stored = LoadBitmapResource(own, PictureId(number, i), 0);
            // A stored picture of another size is drawn again.
            if (stored != nullptr && (stored->Width() != kWidth || stored->Height() != kHeight)) {
                stored->Release();
                stored = nullptr;
            }
            mPictures[static_cast<size_t>(i)] = stored;
        }
        // Either missing: both are drawn anew.
        if (mPictures[0] != nullptr && mPictures[1] != nullptr) {
            mnLoaded = kCount;
            return;
        }
        // Lets go of a lone stored picture before its slot is overwritten below; mnLoaded stays 0,
        // as the pair is taken whole or not at all.
        Release();
    }
    if (drawing.art == nullptr) return;
    for (int32_t i = 0; i < kCount; ++i) {
        cGZBuffer* frame = drawing.frames[static_cast<size_t>(i)];
        cGZBuffer* picture = frame != nullptr ? CatalogObjectFrameCopy(*frame) : nullptr;
        // A missing frame or failed copy leaves just this slot null; the other picture is still
        // tried, so mnDrawn can be 1.
        if (picture == nullptr) continue;
        if (!tova::RenderObjectIcon(definition, *drawing.art, picture)) {
            picture->Release();
            continue;
        }
        mPictures[static_cast<size_t>(i)] = picture;
        ++mnDrawn;
    }
    if (!rebuild || mnDrawn == 0) return;
    std::string path;
    if (own != nullptr) own->GetPath(path);
    if (path.empty()) {
        // With no path to write to, the definition's file name is reported instead, so
        // StoreFailure may hold a name or a full path.
        mStoreFailure = definition.GetFileName();
        return;
    }
    path = CatalogObjectPictureFile(path);
    IFFResFile2 file;
    bool stored = platform::FileExists(path) && file.Open(path) == 0;
    // Stops at the first picture that cannot be stored, which may leave the first one written and
    // the second not. Empty slots are skipped and do not count as failures.
    for (int32_t i = 0; i < kCount && stored; ++i)
        if (cGZBuffer* picture = mPictures[static_cast<size_t>(i)])
            stored = StoreBitmapResource(file, PictureId(number, i), kLabel, *picture) == 0;
    file.Close();
    if (!stored) mStoreFailure = path;
}

}  // namespace shell

/*
 * Keeps one material's colours, its share of a texture and the handles a device draws with, and
 * deletes itself when its last reference goes. The texture handle in the description is derived:
 * the constructor, Restore, SetTexture and SetDescription each take it afresh from the held
 * texture. A second description, untouched after construction, is what colour changes are undone
 * from.
 */
#include "character/Material.h"

#include "character/TextureCache.h"

namespace {

// Handles only need to differ between live materials.
uint32_t NextHandle() {
    static uint32_t next = 0;
    // Zero stands for "no handle", so the counter steps over it when it wraps.
    if (++next == 0) ++next;
    return next;
}

}  // namespace

Material::Material(const MaterialDescription& description, std::string name, Texture* texture)
    : description_(description), own_(description), name_(std::move(name)), texture_(texture) {
    if (texture_) texture_->AddRef();
    RefreshTextureHandle();
}

Material::~Material() {
    if (texture_) texture_->Release();
}

int32_t Material::Release() {
    // Kept in a local because refs_ is gone after the delete.
    const int32_t left = --refs_;
    if (left <= 0) delete this;
    return left;
}

uint32_t Material::Restore() {
    hasInterfaces_ = true;
    RefreshTextureHandle();
    handle_ = NextHandle();
    return 0;
}

void Material::ReleaseInterfaces() {
    handle_ = 0;
    description_.textureHandle = 0;
    hasInterfaces_ = false;
}

void Material::SetTexture(Texture* texture) {
    // Retain before release: if the same texture is set again and this is its last reference, the
    // other order would drop it to zero first.
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    RefreshTextureHandle();
}

void Material::SetDescription(const MaterialDescription& description) {
    description_ = description;
    RefreshTextureHandle();
}

void Material::RestoreOwnColours() {
    description_.diffuse = own_.diffuse;
    description_.ambient = own_.ambient;
    description_.specular = own_.specular;
    description_.emissive = own_.emissive;
}

void Material::RefreshTextureHandle() { description_.textureHandle = texture_ ? texture_->Handle() : 0; }

platform::Soft3DMaterial Material::DeviceMaterial() const {
    platform::Soft3DMaterial m;
    m.diffuse = description_.diffuse;
    m.ambient = description_.ambient;
    m.emissive = description_.emissive;
    return m;
}

const platform::Surface* Material::TextureSurface() const { return texture_ ? texture_->Surface() : nullptr; }

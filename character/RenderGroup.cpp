/*
 * Draws a set of retained children as one object, with a single clip test on the group's box
 * deciding how they are drawn. The result becomes the pass number handed to the children, and
 * their screen rectangles are merged into the group's. Dirty tracking is switched off meanwhile,
 * so only the outermost group reports to the viewport.
 */
#include "character/RenderGroup.h"

#include "character/DirectXErrorText.h"
#include "character/Viewport3D.h"

#include <algorithm>

RenderGroup::~RenderGroup() {
    for (RenderObject* child : children_) child->Release();
}

uint32_t RenderGroup::AddChild(RenderObject* child) {
    if (!child) return kDDDNullPointer;
    child->AddRef();
    children_.push_back(child);
    // The child's transform is read only now; moving the child later does not move the group's
    // box.
    IncludeTransformed(box_, boxEmpty_, child->GetBounds(), child->GetTransform());
    changed_ = false;
    child->SetChanged(false);
    return kDDDOk;
}

uint32_t RenderGroup::RemoveChild(RenderObject* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return kDDDLightNotInViewport;  // the layer's "not in the list" code
    // Taken out of the list before the release, which may destroy the child. The box is not
    // shrunk.
    children_.erase(it);
    child->Release();
    return kDDDOk;
}

uint32_t RenderGroup::DrawChildren(Viewport3D& viewport, int pass) {
    // A child that fails is left out; the rest are still drawn, and the
    // first failure is the answer.
    uint32_t first = kDDDOk;
    for (RenderObject* child : children_) {
        if (const uint32_t code = child->Render(viewport, pass)) {
            if (first == kDDDOk) first = code;
            continue;
        }
        MergeScreenRect(screenRect_, child->ScreenRect());
    }
    return first;
}

uint32_t RenderGroup::Draw(Viewport3D& viewport, int pass) {
    screenRect_ = kEmptyScreenRect;
    int childPass = 1;
    if (pass == 0 || pass == 2) {
        const uint32_t status = ClipStatus(viewport, box_);
        if (status & kClipAllOutside) {
            // Clears the children's rectangles as well, since none of them gets a draw call to
            // renew its own.
            ResetScreenRect();
            return kDDDOk;
        }
        // Pass 1 tells children that no clip test is needed; pass 2 makes each test its own box,
        // as the group is only partly inside.
        childPass = status == 0 ? 1 : 2;
    }
    // The children's rectangles are reported once, as the group's.
    const bool tracking = viewport.TracksDirty();
    viewport.SetTrackDirty(false);
    const uint32_t code = DrawChildren(viewport, childPass);
    // Restores the earlier value rather than true, so a group inside another leaves tracking off
    // for its parent.
    viewport.SetTrackDirty(tracking);
    if (tracking && !IsEmptyScreenRect(screenRect_)) viewport.AddDirtyRect(screenRect_);
    return code;
}

bool RenderGroup::NeedsBoundsUpdate() {
    if (changed_) return true;
    for (RenderObject* child : children_)
        if (child->Changed()) {
            // Remembered in the group's own flag, so the answer stays yes even if the child's flag
            // is cleared first.
            changed_ = true;
            return true;
        }
    return false;
}

void RenderGroup::ResetScreenRect() {
    screenRect_ = kEmptyScreenRect;
    for (RenderObject* child : children_) child->ResetScreenRect();
}

bool RenderGroup::QueryState() {
    return std::any_of(children_.begin(), children_.end(), [](RenderObject* c) { return c->QueryState(); });
}

/*
 * Keeps the linked list of viewers and the current tool, and carries broadcasts to the viewers.
 * Each broadcast walks the list through ViewerWalk, whose cursors sit on a shared stack, so a
 * handler may destroy viewers or start another broadcast while a walk is on. A viewer unregistered
 * during a walk keeps its place until the outermost walk ends, unless it is destroyed first.
 */
#include "simulation/XViewer.h"

#include <vector>

namespace {
XViewer* gFirstViewer = nullptr;
XTool* gCurrentTool = nullptr;
// The next viewer of each broadcast under way (broadcasts may nest).
std::vector<XViewer**> gWalkCursors;
}  // namespace

// Walks the list from the first viewer to the last. A viewer destroyed by
// a handler is stepped over; one unregistered is skipped and unlinked when
// the outermost walk ends.
class ViewerWalk {
public:
    template <class F>
    static void Each(F call) {
        XViewer* next = nullptr;
        gWalkCursors.push_back(&next);
        for (XViewer* v = gFirstViewer; v != nullptr; v = next) {
            // Read before the call because the handler may destroy v; if the next viewer goes
            // instead, Unlink moves this cursor on.
            next = v->mNext;
            if (!v->mRemoved) call(*v);
        }
        gWalkCursors.pop_back();
        if (gWalkCursors.empty()) Purge();
    }
    static bool Walking() { return !gWalkCursors.empty(); }
    static void Unlink(XViewer& viewer) {
        for (XViewer** cursor : gWalkCursors)
            if (*cursor == &viewer) *cursor = viewer.mNext;
        for (XViewer** link = &gFirstViewer; *link != nullptr; link = &(*link)->mNext) {
            if (*link == &viewer) {
                *link = viewer.mNext;
                break;
            }
        }
        viewer.mNext = nullptr;
        viewer.mRemoved = false;
    }

private:
    static void Purge() {
        for (XViewer** link = &gFirstViewer; *link != nullptr;) {
            XViewer* v = *link;
            if (v->mRemoved) {
                *link = v->mNext;
                v->mNext = nullptr;
                v->mRemoved = false;
            } else {
                link = &v->mNext;
            }
        }
    }
};

XViewer::~XViewer() { ViewerWalk::Unlink(*this); }

void XViewer::Register() {
    // A viewer unregistered earlier in a walk is still linked, so clearing the flag restores it
    // where it stood.
    mRemoved = false;
    if (IsRegistered()) return;
    // Added at the head, behind any walk already under way, which therefore does not visit it.
    mNext = gFirstViewer;
    gFirstViewer = this;
}

void XViewer::Unregister() {
    if (!IsRegistered()) return;
    if (ViewerWalk::Walking())
        mRemoved = true;
    else
        ViewerWalk::Unlink(*this);
}

bool XViewer::IsRegistered() const {
    for (const XViewer* v = gFirstViewer; v != nullptr; v = v->mNext)
        if (v == this) return !mRemoved;
    return false;
}

XViewer* XViewer::First() { return gFirstViewer; }

void NotifyViewersWorldChanged(tova::TileLocation area) {
    ViewerWalk::Each([area](XViewer& v) { v.InvalidateTile(area); });
}

void RedrawAllViewers() {
    ViewerWalk::Each([](XViewer& v) { v.InvalidateAll(); });
}

void SetCurrentTool(XTool* tool) {
    XTool* old = gCurrentTool;
    if (old != nullptr) old->Deactivate();
    // CurrentTool() still gives the old tool inside Deactivate and already the new one inside
    // Activate.
    gCurrentTool = tool;
    if (tool != nullptr) tool->Activate();
    ViewerWalk::Each([old, tool](XViewer& v) {
        v.OldCurrentTool(old);
        v.NewCurrentTool(tool);
    });
}

XTool* CurrentTool() { return gCurrentTool; }

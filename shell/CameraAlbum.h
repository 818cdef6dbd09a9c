// Camera mode's pictures into the family's photo album: a left press over
// the view frames the snapshot region (the camera panel's frame size round
// the pointer, inside the view's visible rectangle shrunk by one pixel) and
// has the view take it at the panel's quality; the view plays the camera's
// sound and hands the picture back on its next frame, when it becomes a new
// album page.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/cRZRect.h"

class cScrapbook;

namespace tova {
class HouseViewer;
}  // namespace tova

namespace shell {

class CPState;

// The snapshot region for a frame already placed inside the view: the
// frame cut to the visible rectangle less one pixel on each side.
cRZRect CameraSnapshotRegion(const cRZRect& frame, const cRZRect& visible);

// Installs the view's snapshot sink: each picture becomes a page of the
// album `album` gives (none: the picture is dropped); `pageAdded` hears of
// each page made, an unsaved change of the lot.
void FeedAlbumFromCamera(tova::HouseViewer& viewer, std::function<cScrapbook*()> album,
                         std::function<void()> pageAdded);

// The camera-mode press at view point (x, y); false when there is no view
// to take a picture of.
bool TakeCameraSnapshot(const CPState& state, int32_t x, int32_t y);

}  // namespace shell

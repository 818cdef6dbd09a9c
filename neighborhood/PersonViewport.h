// The family screens' people drawn through the house view's 3D viewport:
// the heads of the portraits, the turning person of create-a-character and
// the whole body of the web pages. Each picture is drawn into a corner of
// the game's shared 3D work buffer (the people device's picture and its
// depths), which is put back afterwards, so the lot view never sees it.
// Bodies come from the character library, dressed as the person's body
// strings say; the viewport's camera, lights and transforms stay the view's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "neighborhood/HeadRenderer.h"
#include "neighborhood/PersonTable.h"
#include "neighborhood/cWinVitaBtn.h"

class Light;
class StringSet;
class Viewport3D;

namespace tova {
class CharacterLibrary;
namespace chr {
class CharacterBody;
}
}  // namespace tova

class cPersonViewport : public iHeadViewport, public iPersonBodyRenderer, public iPersonPreviewRenderer {
public:
    // A person's body strings by GUID (null: unknown).
    using BodyStringsOf = std::function<StringSet*(uint32_t guid)>;
    // The house view's zoom (1..3) and turn (0..3), and how to aim the
    // people camera at them while no view has done so; each may be empty
    // (zoom 2, turn 0, the camera as it stands).
    struct ViewSource {
        std::function<int32_t()> zoom;
        std::function<int32_t()> rotation;
        std::function<void(int32_t zoom, int32_t rotation)> aim;
        // The animation clock the preview's idle plays at (ms); none: 0.
        std::function<uint32_t()> clock;
    };
    // The preview stands on the area's floor this far above its bottom and
    // fills the height above it but for the same margin on top.
    static constexpr int32_t kPreviewFloor = 20;
    // The idle the preview and an unknown pose play.
    static constexpr const char* kStandingPose = "a2o-standingloop";
    // The skeleton a grown-up's body is built on.
    static constexpr const char* kGrownUpSkeleton = "adult";

    // `work` is the viewport's render target with its depth companion.
    cPersonViewport(cGZBuffer& work, Viewport3D& viewport, tova::CharacterLibrary& library, BodyStringsOf bodyStrings,
                    ViewSource view = {});
    ~cPersonViewport() override;
    cPersonViewport(const cPersonViewport&) = delete;
    cPersonViewport& operator=(const cPersonViewport&) = delete;

    // iHeadViewport
    cGZBuffer* WorkBuffer() override;
    bool ReadDepth(const cRZRect& area, std::vector<uint16_t>& out) override;
    void WriteDepth(const cRZRect& area, const std::vector<uint16_t>& values) override;
    void FillDepth(const cRZRect& area, uint16_t value) override;
    Vector3 ScreenToWorld(float x, float y, float depth) override;
    Vector3 ViewDirection() override;
    int32_t Zoom() override;
    int32_t Rotation() override;
    int32_t CountHeadParts(uint32_t guid) override;
    Vector4 GetAmbient() override;
    void SetAmbient(const Vector4& colour) override;
    bool AddDirectionalLight(const Vector3& direction) override;
    void RemoveDirectionalLight() override;
    bool BeginScene() override;
    void EndScene() override;
    void DrawHeadParts(uint32_t guid, const Transform& transform) override;

    // iPersonBodyRenderer: the body standing in the pose, facing the camera.
    cGZBuffer* RenderPersonBody(int32_t guid, int32_t size, const std::string& pose, float fraction,
                                uint16_t background) override;
    // iPersonPreviewRenderer: the body turned by the angle, background keyed.
    cGZBuffer* RenderPreview(uint32_t guid, float angle, int32_t width, int32_t height) override;

private:
    // The person's body in the pose at the time (ms); rebuilt when the
    // person, the looks or the pose change. Null when it cannot be made.
    tova::chr::CharacterBody* BodyOf(uint32_t guid, const std::string& pose, int32_t now);
    // Draws the body, posed at the time (ms), standing at the bottom middle of (0, 0)-(width,
    // height), turned by the angle from facing the camera, on the
    // background; a new picture of that area (one reference) or null.
    // The body fills share (0..1) of the height above the floor.
    cGZBuffer* DrawStanding(tova::chr::CharacterBody& body, float angle, int32_t now, int32_t width, int32_t height,
                            uint16_t background, bool keyed, float share);
    // The body's height beside a grown-up's, by their skeletons' heads at
    // rest: below 1 for a child, 1 for a grown-up or when unknown.
    float StatureShare(const tova::chr::CharacterBody& body);
    void Aim();

    cGZBuffer& mWork;
    Viewport3D& mViewport;
    tova::CharacterLibrary& mLibrary;
    BodyStringsOf mBodyStrings;
    ViewSource mView;
    Light* mLight = nullptr;
    std::unique_ptr<tova::chr::CharacterBody> mBody;
    std::string mBodyKey;
};

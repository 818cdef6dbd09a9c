// Eight "adult" bodies of the starter data root walking in a row: posed,
// their skins deformed on the processor and drawn lit and textured into a
// 1024 x 768 565 target with 16-bit depth. The starter suit is worn twenty
// times over, about 2,000 skinned vertices a body. BM_SkinnedPeople draws
// through the 3D layer and the software device; BM_SkinnedPeopleLlvmpipe
// skins the same way and draws the same vertices through Mesa's llvmpipe
// (rasterising on the calling thread). BM_SkinnedPeople's "ratio" is its frame rate
// over llvmpipe's, measured in the same run, both in processor time. The
// bodies are drawn as the game draws them at the options' default
// character detail (lit, the texture smoothed by the linear filter, which
// llvmpipe is given too), whatever ran before; "pixels" counts those drawn
// in the first frame, before the timing, the same frame however many the
// timing then takes (a body's pose depends on the frames before it).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchState.h"
#include "OsMesa.h"
#include "character/AnimDevice.h"
#include "character/Camera.h"
#include "character/CharacterBody.h"
#include "character/CharacterLibrary.h"
#include "character/Device3D.h"
#include "character/Dressing.h"
#include "character/LightSet.h"
#include "character/Material.h"
#include "character/RenderMesh.h"
#include "character/Skeleton.h"
#include "character/SkinInstance.h"
#include "character/Suit.h"
#include "character/Viewport3D.h"

namespace {

constexpr int kSkinnedWidth = 1024, kSkinnedHeight = 768;
constexpr int kSkinnedBodies = 8;
constexpr int kSuitLayers = 20;
constexpr int32_t kFrameMs = 40;

// The bodies, the device they draw on and the camera that sees them all.
class SkinnedPeople {
public:
    bool ready = false;

    SkinnedPeople() : library_() {
        // Every mesh made from here on takes the mode the game's default
        // detail gives; the state kept puts the 3D layer back afterwards.
        bench_state::UseDefaultCharacterDetail();
        const std::string root = std::string(TOVA_BENCH_DATA_ROOT) + "/";
        if (anim_.InitOwn(nullptr, false, false, kSkinnedWidth, kSkinnedHeight, 16, 1) != 0) return;
        anim_.TexturePath() = cRZSearchPath((root + "Textures").c_str());
        if (device_.Init(anim_) != 0 || device_.CreateViewport(nullptr, &viewport_) != 0) return;
        SetLightSearchPath(root + "Lights");
        if (LoadLightSet("stdlight", lights_) != 0 || viewport_->SetLights(lights_) != 0) return;
        library_.SetRenderDevice(&device_);
        library_.LoadDataRoot(root);
        tova::Suit* suit = library_.GetSuit("b001fa_fit");
        tova::Skill* walk = library_.GetSkillData("a2o-walkingloop");
        if (suit == nullptr || walk == nullptr) return;
        for (int i = 0; i < kSkinnedBodies; ++i) {
            auto body = std::make_unique<tova::chr::CharacterBody>(library_, &device_);
            if (body->Init(nullptr, "adult", "", "") != 0) return;
            for (int layer = 0; layer < kSuitLayers; ++layer) body->GetSkeleton()->AddDressing(*suit, "=b001fa_lgt", -1);
            // Each a little further on in the loop.
            body->AddPractice(*walk, 1, 1.0f, 1.0f, -i * 130);
            bodies_.push_back(std::move(body));
        }
        Camera* camera = nullptr;
        if (viewport_->CreateCamera({0, 1.0f, -9.0f}, {0, -0.05f, 1}, 1, 40, 0.7853982f, &camera) != 0) return;
        viewport_->SetCurrentCamera(camera);
        camera->Release();
        ready = true;
    }

    // The bodies posed at the clock, side by side two abreast.
    void Pose(int32_t now) {
        for (int i = 0; i < kSkinnedBodies; ++i) {
            const Transform at = MakeTranslationTransform((i % 4) * 1.6f - 2.4f, 0, (i / 4) * 2.0f);
            bodies_[static_cast<size_t>(i)]->Update(at, now);
            bodies_[static_cast<size_t>(i)]->DeformSkins();
        }
    }

    void DrawOurs() {
        anim_.GetRenderTarget()->Fill(nullptr, 0);
        anim_.GetZBuffer()->Fill(nullptr, 0xFFFF);
        viewport_->BeginScene(true);
        for (auto& body : bodies_) body->Draw(*viewport_);
        viewport_->EndScene();
    }

    size_t Vertices() const {
        size_t n = 0;
        for (const auto& body : bodies_) {
            for (const tova::chr::Dressing* d : body->GetSkeleton()->Dressings()) {
                for (const auto& a : d->Attachments()) n += a.instance->Vertices().size();
            }
        }
        return n;
    }

    size_t PixelsOurs() const {
        size_t n = 0;
        const platform::Surface& s = *anim_.GetRenderTarget();
        for (int y = 0; y < kSkinnedHeight; ++y)
            for (int x = 0; x < kSkinnedWidth; ++x) n += s.Pixel16(x, y) != 0;
        return n;
    }

    const std::vector<std::unique_ptr<tova::chr::CharacterBody>>& Bodies() const { return bodies_; }
    const std::vector<LightRecord>& Lights() const { return lights_; }
    // Whether the bodies' textures are smoothed (the linear filter).
    bool Smoothed() const { return RenderMesh::GetDefaultMode() == 2; }
    Viewport3D& GetViewport() { return *viewport_; }

private:
    // First, so it is put back last.
    bench_state::StateKept kept_;
    AnimDevice anim_;
    Device3D device_;
    Viewport3D* viewport_ = nullptr;
    std::vector<LightRecord> lights_;
    tova::CharacterLibrary library_;
    std::vector<std::unique_ptr<tova::chr::CharacterBody>> bodies_;
};

// The same scene on llvmpipe: the viewport's view and projection (depth
// 0..1 turned into OpenGL's -1..1), the light records as fixed-function
// lights, the suit's texture.
class SkinnedPeopleMesa {
public:
    bool ready = false;

    explicit SkinnedPeopleMesa(SkinnedPeople& scene) : scene_(scene), buffer_(size_t{kSkinnedWidth} * kSkinnedHeight) {
        setenv("LP_NUM_THREADS", "0", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        if (!gl_.Open()) return;
        context_ = gl_.OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
        if (!context_ ||
            !gl_.OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_SHORT_5_6_5, kSkinnedWidth, kSkinnedHeight))
            return;
        Viewport3D& viewport = scene.GetViewport();
        gl_.glViewport(0, 0, kSkinnedWidth, kSkinnedHeight);
        Transform depth = kIdentityTransform;
        depth.kind = kTransformGeneral;
        depth.m[2][2] = 2, depth.m[3][2] = -1;
        const Transform projection = MultiplyTransforms(viewport.ProjectionTransform(), depth);
        gl_.glMatrixMode(GL_PROJECTION);
        gl_.glLoadMatrixf(&projection.m[0][0]);
        gl_.glMatrixMode(GL_MODELVIEW);
        gl_.glLoadMatrixf(&viewport.ViewTransform().m[0][0]);
        view_ = viewport.ViewTransform();
        gl_.glEnable(GL_DEPTH_TEST);
        gl_.glDepthFunc(GL_LEQUAL);
        gl_.glShadeModel(GL_SMOOTH);
        gl_.glEnable(GL_LIGHTING);
        const float black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
        int index = 0;
        for (const LightRecord& r : scene.Lights()) {
            if (r.type == static_cast<int32_t>(LightRecordType::Ambient)) {
                const float ambient[4] = {r.color[0], r.color[1], r.color[2], 1};
                gl_.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
                continue;
            }
            if (r.type != static_cast<int32_t>(LightRecordType::Directional) || index >= 8) continue;
            const float colour[4] = {r.color[0] * r.intensity, r.color[1] * r.intensity, r.color[2] * r.intensity, 1};
            const float position[4] = {-r.direction[0], -r.direction[1], -r.direction[2], 0};
            gl_.glEnable(GL_LIGHT0 + index);
            gl_.glLightfv(GL_LIGHT0 + index, GL_POSITION, position);
            gl_.glLightfv(GL_LIGHT0 + index, GL_DIFFUSE, colour);
            gl_.glLightfv(GL_LIGHT0 + index, GL_SPECULAR, black);
            ++index;
        }
        gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
        gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
        gl_.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        const platform::Surface* texture = FirstTexture();
        if (texture == nullptr) return;
        std::vector<uint16_t> texels;
        for (int y = 0; y < texture->Height(); ++y)
            for (int x = 0; x < texture->Width(); ++x) texels.push_back(texture->Pixel16(x, y));
        gl_.glGenTextures(1, &texture_);
        gl_.glBindTexture(GL_TEXTURE_2D, texture_);
        gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, texture->Width(), texture->Height(), 0, GL_RGB,
                         GL_UNSIGNED_SHORT_5_6_5, texels.data());
        const GLint filter = scene.Smoothed() ? GL_LINEAR : GL_NEAREST;
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl_.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl_.glEnable(GL_TEXTURE_2D);
        gl_.glEnableClientState(GL_VERTEX_ARRAY);
        gl_.glEnableClientState(GL_NORMAL_ARRAY);
        gl_.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_.glClearColor(0, 0, 0, 1);
        ready = true;
    }
    ~SkinnedPeopleMesa() {
        if (texture_ != 0) gl_.glDeleteTextures(1, &texture_);
        if (context_) gl_.OSMesaDestroyContext(context_);
    }

    void Draw() {
        gl_.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (const auto& body : scene_.Bodies()) {
            const Transform modelView = MultiplyTransforms(body->World(), view_);
            gl_.glLoadMatrixf(&modelView.m[0][0]);
            for (const tova::chr::Dressing* d : body->GetSkeleton()->Dressings()) {
                for (const auto& a : d->Attachments()) {
                    const std::vector<platform::Soft3DVertex>& v = a.instance->Vertices();
                    RenderMesh* mesh = a.instance->GetRenderMesh();
                    if (v.empty() || mesh == nullptr) continue;
                    gl_.glVertexPointer(3, GL_FLOAT, sizeof(platform::Soft3DVertex), &v[0].x);
                    gl_.glNormalPointer(GL_FLOAT, sizeof(platform::Soft3DVertex), &v[0].nx);
                    gl_.glTexCoordPointer(2, GL_FLOAT, sizeof(platform::Soft3DVertex), &v[0].u);
                    for (size_t g = 0; g < mesh->GroupCount(); ++g) {
                        const std::vector<uint16_t>& indices = mesh->GetGroup(g).indices;
                        if (!indices.empty())
                            gl_.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                                               indices.data());
                    }
                }
            }
        }
        gl_.glFinish();
    }

    size_t Pixels() const {
        size_t n = 0;
        for (uint16_t p : buffer_) n += p != 0;
        return n;
    }

private:
    const platform::Surface* FirstTexture() const {
        for (const auto& body : scene_.Bodies()) {
            for (const tova::chr::Dressing* d : body->GetSkeleton()->Dressings()) {
                for (const auto& a : d->Attachments()) {
                    RenderMesh* mesh = a.instance->GetRenderMesh();
                    if (mesh != nullptr && mesh->GroupCount() > 0 && mesh->GetGroup(0).material != nullptr)
                        return mesh->GetGroup(0).material->TextureSurface();
                }
            }
        }
        return nullptr;
    }

    SkinnedPeople& scene_;
    soft3d_bench::Mesa gl_;
    OSMesaContext context_ = nullptr;
    std::vector<uint16_t> buffer_;
    GLuint texture_ = 0;
    Transform view_;
};

// Processor seconds of this program: both sides of the ratio draw on the
// calling thread, and a machine shared with other work would otherwise
// count its waits against whichever side was running.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Frames per processor second of llvmpipe on the scene, for the ratio,
// after a first frame that compiles its shaders.
double MesaFramesPerSecond(SkinnedPeople& scene) {
    SkinnedPeopleMesa mesa(scene);
    if (!mesa.ready) return 0;
    scene.Pose(0);
    mesa.Draw();
    constexpr int kFrames = 20;
    const double start = ProcessorSeconds();
    for (int f = 1; f <= kFrames; ++f) {
        scene.Pose(f * kFrameMs);
        mesa.Draw();
    }
    const double seconds = ProcessorSeconds() - start;
    return seconds > 0 ? kFrames / seconds : 0;
}

void BM_SkinnedPeople(benchmark::State& state) {
    SkinnedPeople scene;
    if (!scene.ready) {
        state.SkipWithError("the starter data root has no adult bodies (build the data root first)");
        return;
    }
    scene.Pose(0);
    scene.DrawOurs();
    const size_t pixels = scene.PixelsOurs();
    const double mesaRate = MesaFramesPerSecond(scene);
    int32_t now = 0;
    const double start = ProcessorSeconds();
    for (auto _ : state) {
        scene.Pose(now);
        scene.DrawOurs();
        now += kFrameMs;
    }
    const double seconds = ProcessorSeconds() - start;
    state.counters["vertices"] = static_cast<double>(scene.Vertices()) / kSkinnedBodies;
    state.counters["pixels"] = static_cast<double>(pixels);
    if (mesaRate > 0 && seconds > 0) state.counters["ratio"] = (static_cast<double>(state.iterations()) / seconds) / mesaRate;
}
BENCHMARK(BM_SkinnedPeople)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SkinnedPeopleLlvmpipe(benchmark::State& state) {
    SkinnedPeople scene;
    if (!scene.ready) {
        state.SkipWithError("the starter data root has no adult bodies (build the data root first)");
        return;
    }
    SkinnedPeopleMesa mesa(scene);
    if (!mesa.ready) {
        state.SkipWithError("libOSMesa is not installed (libosmesa6-dev)");
        return;
    }
    scene.Pose(0);
    mesa.Draw();
    const size_t pixels = mesa.Pixels();
    int32_t now = 0;
    for (auto _ : state) {
        scene.Pose(now);
        mesa.Draw();
        now += kFrameMs;
    }
    state.counters["pixels"] = static_cast<double>(pixels);
}
// Real time, as BM_SkinnedPeople measures.
BENCHMARK(BM_SkinnedPeopleLlvmpipe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

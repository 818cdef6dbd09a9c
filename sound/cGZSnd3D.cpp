/*
 * Turns a sound's distance from the current listener into a loss of volume. SetPosition measures
 * the distance, stores the loss and sets the unchanged volume again, so that the base class sends
 * the voices the lowered one through VolumeAttenuation. The listener is read at that moment alone,
 * so a sound takes up a listener's move at its own next SetPosition. Velocities are accepted and
 * dropped.
 */
#include "sound/cGZSnd3D.h"

#include <algorithm>
#include <cmath>

#include "platform/AudioMixer.h"
#include "sound/cGZSnd3DListener.h"
#include "sound/cGZSndReverb.h"
#include "sound/cGZSndSys.h"

cGZSnd3D::cGZSnd3D(bool headRelative) : mbHeadRelative(headRelative) { cGZSnd::SetPriority(10); }

bool cGZSnd3D::GetPosition(float& x, float& y, float& z) {
    x = mX;
    y = mY;
    z = mZ;
    return true;
}

bool cGZSnd3D::SetPosition(float x, float y, float z) {
    mX = x;
    mY = y;
    mZ = z;
    float lx = 0, ly = 0, lz = 0;
    // Without a listener the distance is measured from the origin.
    if (cGZSnd3DListener* listener = cGZSnd3DListener::Current()) listener->GetPosition(lx, ly, lz);
    const double dx = x - lx, dy = y - ly, dz = z - lz;
    const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With a maximum of 5000, a distance of 500 costs 600 of the 1024 volume steps. A maximum of 0
    // or less turns the loss off.
    const double attenuation = mMaxDistance > 0 ? distance * 6000.0 / mMaxDistance : 0.0;
    // The cap keeps the cast within int32_t, which a tiny maximum could exceed.
    mAttenuation = static_cast<int32_t>(std::min(attenuation, 1.0e9));
    // The caller's volume stays the sound's volume; the voices get less.
    return cGZSnd::SetVolume(cGZSnd::GetVolume());
}

bool cGZSnd3D::GetVelocity(float& x, float& y, float& z) {
    x = y = z = 0;
    return true;
}

bool cGZSnd3D::SetVelocity(float, float, float) { return true; }

bool cGZSnd3D::GetPositionVelocity(float& x, float& y, float& z, float& vx, float& vy, float& vz) {
    GetPosition(x, y, z);
    return GetVelocity(vx, vy, vz);
}

bool cGZSnd3D::SetPositionVelocity(float x, float y, float z, float, float, float) { return SetPosition(x, y, z); }

bool cGZSnd3D::SetDistanceScale(int32_t index) {
    static constexpr float kScale[11] = {1, 1, 10, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    index = std::clamp(index, 1, 10);
    cGZSnd3DListener* listener = cGZSnd3DListener::Current();
    const float unit = listener && listener->GetDistanceFactor() != 0 ? listener->GetDistanceFactor() : 1.0f;
    // Index 4 at 0.1 metres per unit gives a minimum of 1000 and a maximum of 100000.
    const float factor = kScale[index] / unit;
    SetMinDistance(factor);
    return SetMaxDistance(factor * 100);
}

bool cGZSnd3D::GetMinDistance(float&) { return false; }
bool cGZSnd3D::GetMaxDistance(float&) { return false; }

bool cGZSnd3D::SetMinDistance(float distance) {
    mMinDistance = distance;
    return true;
}

bool cGZSnd3D::SetMaxDistance(float distance) {
    mMaxDistance = distance;
    return true;
}

bool cGZSnd3D::SetReverbMix(int32_t level) {
    cGZSndSys* sys = cGZSndSys::Current();
    cGZSndReverb* reverb = sys ? sys->GetReverbController() : nullptr;
    const float mix = static_cast<float>(level) * (1.0f / 127.0f);
    // The controller comes first: if it is missing or refuses, the voices keep their send level.
    if (!reverb || !reverb->SetBufferMix(this, mix)) return false;
    for (int slot = 0; slot < kMaxBuffers; ++slot)
        if (platform::AudioVoice* voice = GetVoice(slot)) voice->SetReverbSend(mix);
    return true;
}

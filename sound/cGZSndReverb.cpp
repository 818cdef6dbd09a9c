#include "sound/cGZSndReverb.h"

#include "platform/AudioMixer.h"

const cGZSndReverb::Row& cGZSndReverb::EnvironmentRow(int32_t n) {
    // Rows 1 and 12 are the settings the game was made with; the others are
    // ours (docs/content.md): from small, soft rooms through halls and open
    // air to the strange ones, each its level, decay in seconds and damping.
    static const Row kRows[kEnvironmentCount] = {
        {0, 0, 0, 0},
        {0, 0.5f, 1.493f, 0.5f},    // generic
        {1, 0.25f, 0.17f, 0.1f},    // a padded, tiny room
        {2, 0.42f, 0.40f, 0.8f},    // a small room
        {3, 0.65f, 1.50f, 0.55f},   // a tiled bathroom
        {4, 0.20f, 0.50f, 0.1f},    // a furnished living room
        {5, 0.45f, 2.30f, 0.65f},   // a stone room
        {6, 0.40f, 4.30f, 0.6f},    // an auditorium
        {7, 0.50f, 3.90f, 0.5f},    // a concert hall
        {8, 0.50f, 2.90f, 1.3f},    // a cave
        {9, 0.45f, 7.30f, 0.35f},   // an arena
        {10, 0.45f, 10.0f, 0.3f},   // a hangar
        {11, 0.153f, 0.259f, 2.0f}, // a carpeted corridor
        {12, 0.36f, 1.50f, 0.8f},   // a corridor
        {13, 0.30f, 2.70f, 0.8f},   // a stone corridor
        {14, 0.25f, 1.50f, 0.3f},   // an alley
        {15, 0.10f, 1.50f, 0.25f},  // a wood
        {16, 0.10f, 1.50f, 0.35f},  // a town's streets
        {17, 0.15f, 3.00f, 0.1f},   // hills
        {18, 0.45f, 1.50f, 0.9f},   // a quarry
        {19, 0.08f, 1.50f, 0.3f},   // open country
        {20, 0.25f, 1.65f, 1.5f},   // a car park
        {21, 0.60f, 2.80f, 0.3f},   // a pipe
        {22, 0.45f, 1.50f, 0.2f},   // under water
        {23, 0.85f, 8.40f, 1.0f},   // dazed
        {24, 0.40f, 17.0f, 0.6f},   // dizzy
        {25, 0.55f, 7.50f, 0.5f},   // delirious
    };
    const int32_t row = ((n % kEnvironmentCount) + kEnvironmentCount) % kEnvironmentCount;
    return kRows[row];
}

bool cGZSndReverb::Probe(cIGZSnd3D*) {
    mProperties.mListenerSettable = mpMixer != nullptr;
    mProperties.mBufferSettable = mpMixer != nullptr;
    return mpMixer != nullptr;
}

bool cGZSndReverb::SetEnvironment(int32_t n) {
    mRow = ((n % kEnvironmentCount) + kEnvironmentCount) % kEnvironmentCount;
    if (mpMixer == nullptr) return false;
    const Row& row = EnvironmentRow(mRow);
    mpMixer->SetReverb(row.volume, row.decayTime, row.damping);
    return true;
}

bool cGZSndReverb::SetBufferMix(cIGZSnd3D*, float mix) {
    mBufferMix = mix;
    return mpMixer != nullptr;
}

// The lights placed round a person drawn in 3D: the daylight set turned
// with the camera, the lamps of the room the person stands in, and the
// ambient level of the time of day. The house view owns the one rig and
// hands it out through XViewer::GetLightingRig; whoever keeps it takes a
// reference.
#pragma once

#include <cstdint>

class iLightingRig {
public:
    // The position in the people's 3D units (a tile is 3 wide, y up) and
    // the storey it stands on.
    virtual void SetPosition(const float position[3], int32_t level) = 0;
    // 0 at night, 1 in full daylight.
    virtual void SetDaylight(float factor) = 0;
    // Puts the rig's lights and ambient level on the 3D device.
    virtual void Place() = 0;
    // Puts the lights back as the last Place left them, and the ambient
    // level the device had before it.
    virtual void Reapply() = 0;
    virtual void AddRef() = 0;
    // Destroys the rig when the last reference goes; what is left.
    virtual int32_t Release() = 0;

protected:
    virtual ~iLightingRig() = default;
};

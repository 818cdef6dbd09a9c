// What the tutorial icon needs of the object that runs the tutorial:
// whether there is one, a picture of its resource file, and running one of
// its behaviours by name. The shell answers it from the lot's objects;
// tests use a fake.
#pragma once

#include <cstdint>
#include <string>

class cGZBuffer;

namespace windows {

class iTutorialSource {
public:
    virtual ~iTutorialSource() = default;
    virtual bool HasTutorialObject() const = 0;
    // A counted reference the caller releases; null when there is none.
    virtual cGZBuffer* LoadTutorialPicture(int32_t id) = 0;
    virtual void RunTutorialBehaviour(const std::string& name) = 0;
};

}  // namespace windows

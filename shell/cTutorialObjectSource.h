// The tutorial icon's view of the lot: the object the object module names
// as running the tutorial, its pictures from its own resource file, and its
// behaviours run by name.
#pragma once

#include <functional>

#include "windows/iTutorialSource.h"

namespace tova {
class ObjectModule;
}

namespace shell {

class cTutorialObjectSource : public windows::iTutorialSource {
public:
    // The lot's object module, asked each time (null without a lot).
    explicit cTutorialObjectSource(std::function<tova::ObjectModule*()> module) : mModule(std::move(module)) {}

    bool HasTutorialObject() const override;
    cGZBuffer* LoadTutorialPicture(int32_t id) override;
    void RunTutorialBehaviour(const std::string& name) override;

private:
    std::function<tova::ObjectModule*()> mModule;
};

}  // namespace shell

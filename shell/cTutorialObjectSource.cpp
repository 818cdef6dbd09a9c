/*
 * Serves the tutorial's pictures and behaviours from the lot's tutorial object, which is looked up
 * afresh for each request, so no pointer to it is kept between calls; without one the answers are
 * false, null or no action.
 */
#include "shell/cTutorialObjectSource.h"

#include "gamedata/ObjectDefinition.h"
#include "simulation/ObjectModule.h"
#include "simulation/cXObject.h"
#include "ui/graphics/ResourceImages.h"

namespace shell {

namespace {

tova::cXObject* TutorialObjectOf(const std::function<tova::ObjectModule*()>& module) {
    // Calling an empty std::function throws, so it is tested before the call.
    tova::ObjectModule* m = module ? module() : nullptr;
    return m != nullptr ? m->GetTutorialObject() : nullptr;
}

}  // namespace

bool cTutorialObjectSource::HasTutorialObject() const { return TutorialObjectOf(mModule) != nullptr; }

cGZBuffer* cTutorialObjectSource::LoadTutorialPicture(int32_t id) {
    tova::cXObject* tutorial = TutorialObjectOf(mModule);
    if (tutorial == nullptr || tutorial->GetDefinition() == nullptr) return nullptr;
    iResFile* file = tutorial->GetDefinition()->GetOwnFile();
    cGZBuffer* picture = nullptr;
    if (file == nullptr || !LoadImageFromResFile(file, id, picture, 0)) return nullptr;
    return picture;
}

void cTutorialObjectSource::RunTutorialBehaviour(const std::string& name) {
    tova::cXObject* tutorial = TutorialObjectOf(mModule);
    if (tutorial == nullptr) return;
    // The behaviour is started by name with four zeros as its arguments.
    const int16_t none[4] = {0, 0, 0, 0};
    tutorial->RunTreeByName(tutorial->GetBehavior(), 0, name, none);
}

}  // namespace shell

// The main view's game as the running program has it: the simulator of the
// game context, the tutorial poll on its objects, boxes through the
// application, pictures of the screen written through the image codec in
// the working folder.
#pragma once

#include "shell/iMainViewGame.h"

class cTovaApp;

namespace tova {
struct GlobalContext;
}

namespace shell {

class cTovaViewGame : public iMainViewGame {
public:
    cTovaViewGame(cTovaApp& app, tova::GlobalContext& context) : mApp(app), mContext(context) {}

    void RunSimulationFrame() override;
    void PollTutorial() override;
    void Quit() override;
    // Buy mode's page keys turn the catalogue's page.
    void ClickPageButton(int32_t mode, int32_t direction) override;
    int32_t ShowBox(const std::string& text, const std::string& caption, int32_t kind) override;
    void LogText(const std::string& text) override;
    bool WriteJpeg(const std::string& path, bool wholeScreen, int32_t quality) override;
    bool FileExists(const std::string& path) const override;
    LocalTime Now() const override;
    uint32_t MultimediaTime() const override;

private:
    cTovaApp& mApp;
    tova::GlobalContext& mContext;
};

}  // namespace shell

// album: the photo album window over a family album of three demonstration
// pages held in memory (two pictures, one page without); the delete
// question prints `box "TEXT" "CAPTION"` and is answered yes.
#pragma once

#include <memory>

#include "GameWinPage.h"

namespace windows {
class cWinScrapbook;
}

class AlbumPage : public GameWinPage {
public:
    AlbumPage();
    ~AlbumPage() override;

    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    cGZWin* Focus() const override;
    std::string State(const std::string& name) const override;

private:
    class DemoAlbum;
    std::unique_ptr<DemoAlbum> mpAlbum;
    windows::cWinScrapbook* mpWindow = nullptr;
};

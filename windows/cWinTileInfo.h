// A developer window that reports what the world holds at the tile under the
// mouse, or in room mode the room that holds it; translucent, sized to its
// text, with a closing button. "r" switches room mode, Up and Down the text
// size.
#pragma once

#include <cstdint>
#include <string>

#include "ui/cGZWin.h"
#include "windows/TileInfoReport.h"

class cGZBuffer;
class cGZWinBtn;
class cIGZFont;

namespace windows {

class cWinTileInfo : public cGZWin {
public:
    static constexpr int32_t kSmallestText = 7, kLargestText = 18;
    static constexpr int32_t kClosePictureId = 30;

    cWinTileInfo() = default;
    ~cWinTileInfo() override;

    void SetWorld(cFixedWorld* world, tova::RoomManager* rooms, const tova::FootstepWorld* footsteps);
    // The close button fades the window out when on, else hides it.
    static void SetLiveInset(bool on);

    bool Init() override;
    bool Shutdown() override;
    bool Draw(bool force) override;
    bool OnChar(uint8_t ch) override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers) override;
    bool OnCommand(intptr_t code, intptr_t source) override;

    // Builds the report of the tile and fits the window to it.
    void ShowTile(const TileInfoQuery& query);
    const std::string& GetReport() const { return mReport; }
    bool IsRoomMode() const { return mQuery.roomMode; }
    int32_t GetTextSize() const { return mnTextSize; }

private:
    void Rebuild();
    cIGZFont* Font();

    cFixedWorld* mpWorld = nullptr;
    tova::RoomManager* mpRooms = nullptr;
    const tova::FootstepWorld* mpFootsteps = nullptr;
    TileInfoQuery mQuery;
    int32_t mnTextSize = kSmallestText;
    std::string mReport;
    cIGZFont* mpFont = nullptr;
    int32_t mnFontSize = 0;
    cGZBuffer* mpClosePicture = nullptr;
    cGZWinBtn* mpClose = nullptr;
    cRZRect mTextRect{};
};

}  // namespace windows

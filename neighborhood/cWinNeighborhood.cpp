#include "neighborhood/cWinNeighborhood.h"

#include "windows/WindowFormat.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <cstdio>
#include <cstdlib>

#include "framework/cGZCheatCodeManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Path.h"

#include "gamedata/FileKind.h"
#include "gamedata/UIStrings.h"
#include "gamedata/Neighborhood.h"
#include "neighborhood/DirFileIterator.h"
#include "neighborhood/FamilyOperations.h"
#include "neighborhood/MoneyText.h"
#include "neighborhood/FamilyScreens.h"
#include "neighborhood/WebExportGame.h"
#include "windows/cGZObjectDialog.h"
#include "windows/cWinTextWrap.h"
#include "ui/controls/cIGZWinCtrlMgr.h"
#include "neighborhood/cWinLotBtn.h"
#include "neighborhood/cWinLotPopup.h"
#include "neighborhood/cWinPickFamily.h"
#include "ui/cGZWinMgrW95.h"
#include "resfile/StringSet.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"

namespace {

const char* const kDamagedFamilyFile = "Damaged family file";

cGZCheatCodeManager*& NeighborhoodConsole() {
    static cGZCheatCodeManager* console = nullptr;
    return console;
}

struct NeighborhoodToolEntry {
    int32_t image;
    int32_t x;
    int32_t y;
    int32_t columns;
    int32_t rows;
};

// Each tool's picture is cut into columns by rows of frames; the family bin
// has the six states of a toggle in each of its two rows, so that on and
// under the pointer (column 3) has a frame in move-in mode too.
constexpr NeighborhoodToolEntry kNeighborhoodTools[cWinNeighborhood::kToolCount] = {
    {5200, 247, 2, 6, 2}, {5201, 310, 3, 6, 1}, {5202, 444, 2, 6, 1}, {5306, 738, 0, 4, 1}, {5307, 126, 541, 4, 1}};

// The credits button's picture and place by the game's language.
NeighborhoodToolEntry NeighborhoodCreditsEntry(int32_t language) {
    NeighborhoodToolEntry entry = kNeighborhoodTools[cWinNeighborhood::kToolCredits];
    switch (language) {
        case 1: return entry;
        case 3: entry.image = 5312; break;
        case 4: entry.image = 5313; break;
        case 6: entry.image = 5314; break;
        case 15: entry.image = 5316; entry.x = 19; entry.y = 524; return entry;
        default: entry.image = 5315; break;
    }
    entry.x = 41;
    entry.y = 543;
    return entry;
}

// The screen's texts by set and number, read once from the interface texts.
std::map<int32_t, std::map<int32_t, std::string>>& NeighborhoodTexts() {
    static std::map<int32_t, std::map<int32_t, std::string>> texts;
    return texts;
}

void LoadNeighborhoodTexts() {
    auto& texts = NeighborhoodTexts();
    if (!texts.empty()) return;
    for (int32_t id : {131, 132, 133, 143, 151, 167}) {
        StringSet set;
        if (!tova::LoadUIStringSet(id, "UIText.iff", set, false)) continue;
        for (int n = 1; n <= set.GetCount(); ++n)
            if (const char* text = set.GetString(n)) texts[id][n] = text;
    }
}

}  // namespace

std::string cWinNeighborhood::FormatText(const std::string& format, const std::vector<std::string>& args) {
    // The screen's texts take their values as texts, "%s" and "%d" alike.
    std::vector<windows::FormatArg> values;
    values.reserve(args.size());
    for (const std::string& arg : args) values.push_back(windows::FormatArg::Text(arg));
    windows::FormatRules rules;
    rules.anyKind = true;
    return windows::FillFormat(format, values, rules, kLongestText);
}

const char* cWinNeighborhood::ToolName(int32_t index) {
    static const char* const names[kToolCount] = {"bin", "bulldoze", "quit", "web", "credits"};
    return index >= 0 && index < kToolCount ? names[index] : "";
}

cWinNeighborhood::cWinNeighborhood(NeighborhoodHost host, int32_t language)
    : mHost(std::move(host)), mnLanguage(language) {
    LoadNeighborhoodTexts();
}

cWinNeighborhood::~cWinNeighborhood() = default;

std::string cWinNeighborhood::Text(int32_t set, int32_t n) const {
    const auto& texts = NeighborhoodTexts();
    const auto s = texts.find(set);
    if (s == texts.end()) return "";
    const auto t = s->second.find(n);
    return t == s->second.end() ? "" : t->second;
}

int cWinNeighborhood::Box(int32_t set, int32_t text, int32_t caption, int kind) {
    return mHost.box ? mHost.box(Text(set, text), Text(set, caption), kind) : 0;
}

void cWinNeighborhood::Play(const char* name) {
    if (mHost.play) mHost.play(name);
}

bool cWinNeighborhood::BuildChildren() {
    cGZWinBtn::SetDefaultSounds(nullptr, "UI_Nhood_click", nullptr, nullptr);
    mpBackground = LoadPicture(mnLanguage == 1 ? 5000 : 5308);
    for (int32_t i = 1; i <= 3; ++i)
        mStreamFrames[static_cast<size_t>(i)] = LoadPicture((mnLanguage == 1 ? 5301 : 5308) + i);
    mnStreamFrame = -1;
    // Without its picture the screen has no layout to stand on: it does not open.
    if (mpBackground == nullptr) return false;
    mnOffsetX = std::max(0, (Width() - mpBackground->Width()) / 2);
    mnOffsetY = std::max(0, (Height() - mpBackground->Height()) / 2);

    for (int32_t i = 0; i < kLotCount; ++i) {
        auto* button = new cWinLotBtn(this);
        if (!button->SetLot(i + 1)) {
            delete button;
            continue;
        }
        const LotInfo& lot = button->Lot();
        AddChild(button);
        button->SetOwner(this);
        button->Init();
        button->SetId(static_cast<uint32_t>(100 + i));
        button->PlaceAt(lot.position[0] + std::min(0, cWinLotBtn::ClampOffset(lot.thumbValues[3])) + mnOffsetX,
                        lot.position[1] + std::min(0, cWinLotBtn::ClampOffset(lot.thumbValues[4])) + mnOffsetY);
        button->SetBulldozeLook(0);
        button->Show();
        mLots[static_cast<size_t>(i)] = button;
    }
    // The lots' shared popup is the window shown over a lot at once.
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetAttachedWin(cWinLotPopup::Shared());
    ShowFixedLotPopups();

    for (int32_t i = 0; i < kToolCount; ++i) {
        const NeighborhoodToolEntry entry =
            i == kToolCredits ? NeighborhoodCreditsEntry(mnLanguage) : kNeighborhoodTools[i];
        cGZBuffer* strip = LoadPicture(entry.image, true);
        auto* button = new cGZWinBtn();
        button->SetImageStrip(strip, entry.columns, entry.rows);
        const int32_t w = strip ? strip->Width() / entry.columns : 40;
        const int32_t h = strip ? strip->Height() / entry.rows : 40;
        const int32_t x = entry.x + mnOffsetX, y = entry.y + mnOffsetY;
        AddChild(button);
        button->SetOwner(this);
        button->Init();
        button->SetArea(x, y, x + w, y + h);
        button->SetId(static_cast<uint32_t>(200 + i));
        const std::string tip = Text(151, i + 1);
        if (!tip.empty()) button->SetToolTipText(cRZString(tip.c_str()));
        button->SetSounds(nullptr, "UI_Nhood_click", nullptr, nullptr);
        button->Show();
        mTools[static_cast<size_t>(i)] = button;
    }
    mTools[kToolFamilyBin]->SetFrameRow(1);
    SetMode(kModeNormal);
    Play("bkground_nhood1");
    mbFirstTick = true;
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetTimer(this, kTimerMs, 1);
    if (cGZCheatCodeManager* console = NeighborhoodConsole()) {
        console->RegisterCheat("load", &NeighborhoodConsoleCommand, this, "Usage: load [house num], between 0 and 18");
        console->RegisterCheat("stream_fps", &NeighborhoodConsoleCommand, this,
                               "Usage: stream_fps [max frames-per-sec of stream anim]");
    }
    return true;
}

bool cWinNeighborhood::Shutdown() {
    if (TestFlag(kGZWinInitialised)) {
        if (cGZWinMgrW95* mgr = GZWinMgr()) {
            mgr->KillTimer(this);
            if (mgr->GetAttachedWin() == cWinLotPopup::Shared()) mgr->SetAttachedWin(nullptr);
        }
        // The popup belongs to the lot buttons, not to the screen's children.
        if (cWinLotPopup* popup = cWinLotPopup::Shared(); popup && popup->GetParent() == this) popup->LeaveScreen();
        mLots.fill(nullptr);
        mTools.fill(nullptr);
        mpBackground = nullptr;
        mStreamFrames.fill(nullptr);
        cGZWinBtn::SetDefaultSounds(nullptr, nullptr, nullptr, nullptr);
        if (cGZCheatCodeManager* console = NeighborhoodConsole()) {
            console->UnregisterCheat("load");
            console->UnregisterCheat("stream_fps");
        }
    }
    return windows::cWinGame::Shutdown();
}

bool cWinNeighborhood::Draw(bool) {
    cGZBuffer* buffer = GetDrawBuffer();
    if (buffer == nullptr || mpBackground == nullptr || !buffer->Lock(cGZBuffer::kLockBlit)) return false;
    const cRZRect& area = mBufferArea;
    const uint32_t black = MakeColor(0, 0, 0);
    const int32_t w = mpBackground->Width(), h = mpBackground->Height();
    if (mnOffsetX != 0 || mnOffsetY != 0) buffer->FillRect(black, area, &area);
    const uint32_t now = platform::TimeMs();
    const int32_t next = NextStreamFrame(mnStreamFrame, now - mnStreamChangeMs, mfStreamFps);
    if (next != mnStreamFrame) {
        mnStreamFrame = next;
        mnStreamChangeMs = now;
    }
    cGZBuffer* frame = mStreamFrames[static_cast<size_t>(std::max(0, mnStreamFrame))];
    cGZBuffer& picture = frame && frame->Width() == w && frame->Height() == h ? *frame : *mpBackground;
    const cRZRect source{0, 0, w, h};
    const int32_t x = area.left + mnOffsetX, y = area.top + mnOffsetY;
    buffer->Blit(picture, source, {x, y, x + w, y + h}, &area);
    buffer->Unlock(cGZBuffer::kLockBlit);
    // The stream moves on its own: the screen is drawn every frame.
    Invalidate();
    return true;
}

int32_t cWinNeighborhood::NextStreamFrame(int32_t frame, uint32_t sinceLastMs, float maxFps) {
    const float rate = sinceLastMs == 0 ? 0.0f : 1000.0f / static_cast<float>(sinceLastMs);
    if (rate > maxFps) return frame;
    return frame < 0 ? 0 : (frame + 1) % 4;
}

void cWinNeighborhood::SetMode(int32_t mode) {
    if (mnMode == kModeMoveIn && mTools[kToolFamilyBin]) {
        mTools[kToolFamilyBin]->SetFrameRow(1);
        mTools[kToolFamilyBin]->SetState(0);
    } else if (mnMode == kModeBulldoze) {
        if (mTools[kToolBulldoze]) mTools[kToolBulldoze]->SetState(0);
        for (cWinLotBtn* lot : mLots)
            if (lot) lot->SetBulldozeLook(0);
        Play("UI_Nhood_bdoze_cancel");
    }
    mnMode = mode;
    if (mode == kModeMoveIn) {
        mnCursor = 33;
        if (mTools[kToolFamilyBin]) {
            mTools[kToolFamilyBin]->SetFrameRow(0);
            mTools[kToolFamilyBin]->SetState(1);
        }
    } else if (mode == kModeBulldoze) {
        mnCursor = 34;
        if (mTools[kToolBulldoze]) mTools[kToolBulldoze]->SetState(1);
        for (cWinLotBtn* lot : mLots)
            if (lot) lot->SetBulldozeLook(1);
        Play("UI_Nhood_bdoze");
    } else {
        mnCursor = 4;
    }
    // The popup's text depends on the mode.
    for (cWinLotBtn* lot : mLots)
        if (lot) lot->RefreshPopup();
    Invalidate();
}

bool cWinNeighborhood::OnKeyDown(uint32_t key, uint32_t modifiers) {
    if (key != kKeyEscape) return cGZWin::OnKeyDown(key, modifiers);
    if (mnMode == kModeMoveIn) {
        SetMode(kModeNormal);
        OnToolButton(kToolFamilyBin);
    } else if (mnMode == kModeBulldoze) {
        SetMode(kModeNormal);
    }
    return true;
}

bool cWinNeighborhood::OnCommand(intptr_t code, intptr_t source) {
    if (mbWebExport) return true;
    if (code == kCodeMoveIn) {
        // Chosen first: the popup composed again by the mode names the family.
        mnChosenFamily = static_cast<int32_t>(source);
        SetMode(kModeMoveIn);
        return true;
    }
    if (code != cGZWinBtn::kCodeClick) return false;
    if (mbBusy) return true;
    for (int32_t i = 0; i < kLotCount; ++i)
        if (reinterpret_cast<intptr_t>(mLots[static_cast<size_t>(i)]) == source && source != 0) {
            mbBusy = true;
            if (mnMode == kModeMoveIn) OnLotClickMoveIn(i + 1);
            else if (mnMode == kModeBulldoze) OnLotClickBulldoze(i + 1);
            else OnLotClickNormal(i + 1);
            mbBusy = false;
            return true;
        }
    for (int32_t i = 0; i < kToolCount; ++i)
        if (reinterpret_cast<intptr_t>(mTools[static_cast<size_t>(i)]) == source && source != 0) {
            mbBusy = true;
            if (mnMode == kModeBulldoze) OnToolButtonBulldoze(i);
            else OnToolButton(i);
            mbBusy = false;
            return true;
        }
    return false;
}

void cWinNeighborhood::SetConsole(cGZCheatCodeManager* console) { NeighborhoodConsole() = console; }

bool cWinNeighborhood::NeighborhoodConsoleCommand(cCheatCommandLine& line, void* context) {
    auto* screen = static_cast<cWinNeighborhood*>(context);
    if (screen == nullptr || line.GetWordCount() == 0) return false;
    const std::string word = line.GetWord(0).c_str();
    if (word == "load") {
        if (line.GetWordCount() != 2) {
            line.SetMessage("Usage: load [house num]");
            return false;
        }
        // Text that is no number reads as 0, as the C library reads it.
        const int32_t lot = static_cast<int32_t>(std::strtol(line.GetWord(1).c_str(), nullptr, 10));
        if (lot < 0 || lot > 18) {
            line.SetMessage("house num must be between 0 and 18");
            return false;
        }
        screen->End(lot, -1);
        return true;
    }
    float fps = 0;
    if (line.GetWordCount() != 2 || std::sscanf(line.GetWord(1).c_str(), "%f", &fps) != 1) {
        line.SetMessage("Usage: stream_fps [max frames-per-sec of stream anim]");
        return false;
    }
    screen->mfStreamFps = fps;
    return true;
}

void cWinNeighborhood::End(int32_t result, int32_t family) {
    mnResult = result;
    mnResultFamily = family;
    Close();
}

void cWinNeighborhood::Resume() {
    mnResult = kNoResult;
    mnResultFamily = -1;
    Play("bkground_nhood1");
    if (cGZWinMgrW95* mgr = GZWinMgr()) mgr->SetTimer(this, kTimerMs, 1);
}

void cWinNeighborhood::OnLotClickNormal(int32_t lot) {
    if (lot < 1 || lot > kLotCount) return;
    const cWinLotBtn* button = mLots[static_cast<size_t>(lot - 1)];
    if (button == nullptr) return;
    if (button->Lot().residentFamily >= 0) {
        Play("bkground_fade");
        End(lot, -1);
        return;
    }
    Box(133, 2, 1, 0);
}

// The lot's four figures in order: hasHouse (zero: no family can move in),
// objectCount (non-zero: the lot takes no family and cannot be bulldozed),
// personCount (non-zero: a house stands there), value (the price).
cWinNeighborhood::MoveInAnswer cWinNeighborhood::DecideMoveIn(const LotInfo& lot, const FamilyInfo& family) {
    if (lot.objectCount != 0) return {18, 17, false};
    if (lot.hasHouse == 0) return {4, 3, false};
    if (lot.residentFamily >= 0) return {16, 15, false};
    if (family.worth < lot.value) return {4, 3, false};
    return lot.personCount != 0 ? MoveInAnswer{2, 1, true} : MoveInAnswer{8, 7, true};
}

void cWinNeighborhood::OnLotClickMoveIn(int32_t lot) {
    if (lot < 1 || lot > kLotCount) return;
    const cWinLotBtn* button = mLots[static_cast<size_t>(lot - 1)];
    FamilyInfo family;
    if (button == nullptr || !GetFamilyInfo(mnChosenFamily, family)) {
        SetMode(kModeNormal);
        return;
    }
    const MoveInAnswer answer = DecideMoveIn(button->Lot(), family);
    // The lot's house is read as the move would read it before the player
    // is asked, so that a damaged one is told instead of a question whose
    // Yes could only fail (or the wrong reason given for a lot that cannot
    // be read at all).
    if (answer.question || button->Lot().unreadable) {
        const std::string problem = LotHouseProblem(lot);
        if (!problem.empty()) {
            TellDamagedLot(lot, problem);
            return;
        }
    }
    if (Box(132, answer.text, answer.caption, answer.question ? kYesNo : 0) == kYes && answer.question) {
        const int32_t chosen = mnChosenFamily;
        SetMode(kModeNormal);
        End(lot, chosen);
    }
}

void cWinNeighborhood::TellDamagedLot(int32_t lot, const std::string& problem) {
    FixedPath path;
    if (FamilyContext* context = GetFamilyContext(); context && context->neighborhood)
        context->neighborhood->GetHouseFileName(lot, path);
    const std::string file(platform::LastPartOf(path.c_str()));
    if (mHost.box) mHost.box(FormatText(Text(132, 22), {file, problem}), Text(132, 21), 0);
}

void cWinNeighborhood::OnLotClickBulldoze(int32_t lot) {
    if (lot < 1 || lot > kLotCount) return;
    cWinLotBtn* button = mLots[static_cast<size_t>(lot - 1)];
    if (button == nullptr) return;
    const LotInfo& info = button->Lot();
    const bool occupied = info.residentFamily >= 0;
    const bool house = info.personCount != 0;
    bool demolish = true;
    // A lot no family may take cannot be bulldozed: told so, never asked.
    if (info.objectCount != 0) {
        Play("UI_Nhood_bdoze_cancel");
        Box(131, 6, 5, 0);
        Play("UI_Nhood_bdoze");
        return;
    }
    if (!occupied && !house) {
        Play("UI_Nhood_bdoze_cancel");
        Box(132, 6, 5, 0);
        Play("UI_Nhood_bdoze");
        return;
    }
    if (!occupied) {
        if (Box(131, 2, 1, kYesNo) != kYes) return;
        Play("UI_Nhood_bdoze_demolish");
    } else {
        const std::string question =
            FormatText(Text(131, 4), {info.family.name, MoneyText(info.family.worth)});
        if (!mHost.box || mHost.box(question, Text(131, 3), kYesNo) != kYes) return;
        demolish = house && Box(131, 2, 1, kYesNo) == kYes;
        Play(demolish ? "UI_Nhood_bdoze_demolish" : "UI_Nhood_bdoze_evict");
    }
    if (!EvictFamilyFromLot(lot, demolish)) Box(131, 12, 11, 0);
    button->Refresh();
    ShowFixedLotPopups();
    Invalidate();
}

bool cWinNeighborhood::ShowsPopupAtOnce(const LotInfo& lot, int16_t setting3) {
    return lot.objectCount != 0 && setting3 == 0;
}

void cWinNeighborhood::ShowFixedLotPopups() {
    const FamilyContext* context = GetFamilyContext();
    const int16_t setting3 = context != nullptr && context->neighborhood != nullptr
                                 ? context->neighborhood->GetSetting(tova::Neighborhood::kSettingTutorialImported)
                                 : 0;
    for (cWinLotBtn* button : mLots)
        if (button != nullptr && ShowsPopupAtOnce(button->Lot(), setting3)) button->ShowAttachedWin(true);
}

void cWinNeighborhood::ShowWebPages(const std::string& page) {
    if (!mHost.openPage || mHost.openPage(page)) return;
    // The folder as the player finds it from anywhere: the whole path.
    const std::string folder = platform::AbsolutePath(platform::ParentOf(page));
    if (mHost.box) mHost.box(FormatText(Text(167, 5), {folder, std::string(platform::LastPartOf(page))}), Text(167, 4), 0);
}

void cWinNeighborhood::OnToolButton(int32_t index) {
    switch (index) {
        case kToolBulldoze: SetMode(kModeBulldoze); break;
        case kToolQuit:
            if (mHost.confirmQuit && mHost.confirmQuit()) End(kQuitResult, -1);
            break;
        case kToolCredits:
            if (mTools[static_cast<size_t>(index)]) mTools[static_cast<size_t>(index)]->SetState(0);
            if (mHost.credits) mHost.credits();
            break;
        case kToolFamilyBin: OpenFamilyBin(); break;
        case kToolWebPages:
            if (mTools[static_cast<size_t>(index)]) mTools[static_cast<size_t>(index)]->SetState(0);
            StartWebExport();
            break;
        default: break;
    }
}

// The bin runs modally over the screen; a family chosen there comes back
// as the move-in command while it runs.
void cWinNeighborhood::OpenFamilyBin() {
    // Escape reopens the bin outside a click's handler: the families it
    // lists must not change under it all the same.
    const bool wasBusy = mbBusy;
    mbBusy = true;
    if (mTools[kToolFamilyBin]) mTools[kToolFamilyBin]->SetState(0);
    auto* bin = new cWinPickFamily();
    bin->SetNeighborhood(this);
    bin->SetPreselected(mnChosenFamily);
    const cRZRect& area = GetScreenArea();
    bin->SetArea(area.left, area.top, area.right, area.bottom);
    if (bin->Init()) family_screens::RunModal(bin);
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr || !mgr->DestroyWin(bin)) {
        bin->Shutdown();
        delete bin;
    }
    mbBusy = wasBusy;
    Invalidate();
}

void cWinNeighborhood::OnToolButtonBulldoze(int32_t index) {
    if (index == kToolFamilyBin) {
        SetMode(kModeNormal);
        OnToolButton(kToolFamilyBin);
    } else if (index == kToolBulldoze) {
        SetMode(kModeNormal);
    } else {
        OnToolButton(index);
    }
}

bool cWinNeighborhood::LotActiveIn(int32_t mode, const LotInfo& lot, const FamilyInfo* chosen) {
    const bool vacant = lot.residentFamily < 0;
    if (mode == kModeMoveIn) {
        if (chosen == nullptr) return true;
        if (chosen->worth < lot.value) return false;
        return lot.hasHouse != 0 && vacant;
    }
    if (mode == kModeBulldoze) return !((vacant && lot.personCount == 0) || lot.objectCount != 0);
    return !vacant;
}

bool cWinNeighborhood::IsLotActive(const cWinLotBtn& button) const {
    FamilyInfo family;
    const bool known = mnMode == kModeMoveIn && GetFamilyInfo(mnChosenFamily, family);
    return LotActiveIn(mnMode, button.Lot(), known ? &family : nullptr);
}

cWinLotBtn* cWinNeighborhood::LotButton(int32_t index) const {
    return index >= 0 && index < kLotCount ? mLots[static_cast<size_t>(index)] : nullptr;
}

cGZWinBtn* cWinNeighborhood::ToolButton(int32_t index) const {
    return index >= 0 && index < kToolCount ? mTools[static_cast<size_t>(index)] : nullptr;
}

bool cWinNeighborhood::OnTimer(intptr_t) {
    cGZWinMgrW95* mgr = GZWinMgr();
    if (mgr) mgr->KillTimer(this);
    if (mbWebExport) {
        RunWebExportStep();
        return true;
    }
    // A handler's dialog is up (the family bin, a question): the families
    // must not change under it; the next tick looks again.
    if (mbBusy || mnResult != kNoResult) {
        if (mgr && mnResult == kNoResult) mgr->SetTimer(this, kTimerMs, 1);
        return true;
    }
    if (mbFirstTick) {
        mbFirstTick = false;
        OfferUnlockNeighborhoodFiles();
    }
    CheckFamilyImports();
    // A lot's tool tip borrows the lots' shared popup (the pointer over a
    // lot, as it is when a box's button is clicked above one); given back,
    // it returns to the lot that shows it at once.
    if (cWinLotPopup* popup = cWinLotPopup::Shared();
        popup != nullptr && mgr != nullptr && mgr->GetCurrentToolTip() != popup &&
        (popup->GetParent() != this || !popup->TestFlag(kGZWinVisible)))
        ShowFixedLotPopups();
    if (mgr && TestFlag(kGZWinInitialised)) mgr->SetTimer(this, kTimerMs, 1);
    return true;
}

void cWinNeighborhood::HighlightLot(int32_t lot) {
    for (int32_t i = 0; i < kLotCount; ++i)
        if (cWinLotBtn* button = mLots[static_cast<size_t>(i)]) button->SetHighlight(lot == i + 1);
}

// Text 1 of the import set names the family; the second paragraph tells
// what becomes of the lot the file brings a house for.
std::string cWinNeighborhood::ImportQuestion(const FamilyImport& record) const {
    const auto fill = [](std::string text, const char* token, const std::string& value) {
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
            text.replace(at, std::strlen(token), value);
        return text;
    };
    std::string text = fill(Text(143, 1), "$family", record.lot.family.name);
    std::string second = Text(143, 2);
    const int32_t lot = record.hasHouse ? record.lot.lot : 0;
    if (lot > 0) {
        LotInfo target;
        const bool read = ReadLotInfo(lot, target, false);
        if (read && target.residentFamily >= 0) {
            FamilyInfo resident;
            GetFamilyInfo(target.residentFamily, resident);
            second = fill(Text(143, 3), "$family", resident.name);
        } else if (const std::string damaged = read ? LotHouseProblem(lot) : std::string(); !damaged.empty()) {
            // The lot's own house file does not load: it is not empty
            // ground, and it is kept aside, never deleted, when replaced.
            FixedPath path;
            if (FamilyContext* context = GetFamilyContext(); context && context->neighborhood)
                context->neighborhood->GetHouseFileName(lot, path);
            second = fill(Text(143, 10), "$file", std::string(platform::LastPartOf(tova::DamagedCopyName(path.c_str()))));
        } else {
            second = Text(143, read && target.personCount != 0 ? 5 : 4);
        }
        second = fill(second, "$lot", std::to_string(lot));
    }
    if (text.size() + second.size() > kLongestText) second.resize(kLongestText - std::min(kLongestText, text.size()));
    return text + "\n\n" + second;
}

// A family file that does not read is told once, by name and reason, and
// set aside whole so that it is not offered again.
void cWinNeighborhood::TellDamagedFamilyFile(const FamilyImport& record) {
    const std::string name(platform::LastPartOf(record.path));
    // What is no file has no bytes to keep: it stays where it stands.
    const std::string aside = tova::NonFileKind(record.path).empty() ? SetDamagedFamilyFileAside(record.path) : "";
    if (mHost.box) mHost.box(tova::Neighborhood::DamagedFamilyFileText(name, record.problem, aside), kDamagedFamilyFile, 0);
}

void cWinNeighborhood::CheckFamilyImports() {
    if (mbImporting) return;
    mbImporting = true;
    const std::string folder = NeighborhoodFolder();
    // One offer per file at most: a file that does not read is passed over.
    size_t files = 0;
    if (!folder.empty())
        for (DirFileIterator it(folder + "Import/", "FAM"); !it.AtEnd(); it.Next()) ++files;
    bool imported = false, movedIn = false;
    for (size_t i = 0; i < files; ++i) {
        FamilyImport record;
        if (!ImportFamilyFile(record, true)) {
            if (!record.problem.empty()) TellDamagedFamilyFile(record);
            continue;
        }
        if (record.language != CurrentFamilyLanguage()) continue;
        // Whatever the file says, the player is asked.
        const int32_t lot = record.hasHouse ? record.lot.lot : 0;
        if (lot > 0) HighlightLot(lot);
        const int answer = mHost.box ? mHost.box(ImportQuestion(record), Text(143, 9), kYesNo) : 0;
        if (lot > 0) HighlightLot(0);
        if (answer != kYes) continue;
        int32_t family = -1;
        if (!MoveFamilyIntoLot(record.path, family)) {
            // Damage found only as the family comes in is told in the words
            // of the scan's, the import having set the file aside; a
            // failure of the disk leaves it there.
            if (!LastImportProblem().empty()) {
                if (mHost.box) mHost.box(LastMoveInRefusal(), kDamagedFamilyFile, 0);
            } else if (mHost.box) {
                mHost.box("Couldn't import the family", "Error", 0);
            }
            continue;
        }
        imported = true;
        movedIn = movedIn || lot > 0;
    }
    if (movedIn)
        for (cWinLotBtn* button : mLots)
            if (button) button->Refresh();
    if (imported && mHost.imported) mHost.imported(movedIn);
    mbImporting = false;
}

std::vector<std::string> cWinNeighborhood::UnlockCandidates(const std::string& neighborhoodFile,
                                                            const std::string& folder, int32_t lots, int32_t users) {
    std::vector<std::string> files = {neighborhoodFile};
    char name[32];
    // A house file that is not there is no locked file.
    for (int32_t lot = 1; lot <= lots; ++lot) {
        std::snprintf(name, sizeof name, "Houses/House%02d.iff", static_cast<int>(lot));
        if (platform::FileExists(folder + name)) files.push_back(folder + name);
    }
    // User numbers run out long before the neighbourhood's count can be
    // wrong by more: the search ends at the last number a file can have.
    int32_t found = 0;
    for (int32_t n = 0; found < users && n < tova::Neighborhood::kUserCharacterNumbers; ++n) {
        std::snprintf(name, sizeof name, "Characters/User%05d.iff", static_cast<int>(n));
        if (!platform::FileExists(folder + name)) continue;
        files.push_back(folder + name);
        ++found;
    }
    return files;
}

bool cWinNeighborhood::OfferUnlockNeighborhoodFiles() {
    FamilyContext* context = GetFamilyContext();
    if (!context || !context->neighborhood) return false;
    tova::Neighborhood& hood = *context->neighborhood;
    const std::vector<std::string> files =
        UnlockCandidates(hood.GetPath(), NeighborhoodFolder(), hood.GetLotCount(), hood.CountUserCharacters());
    const bool locked = std::any_of(files.begin(), files.end(), [](const std::string& f) {
        return platform::FileExists(f) && platform::IsReadOnly(f);
    });
    if (!locked) return false;
    const int answer = mHost.box ? mHost.box("You probably want me to unlock the neighborhood files",
                                             "Development Time Message", kYesNo)
                                 : 0;
    if (answer == kYes)
        for (const std::string& f : files) platform::SetReadOnly(f, false);
    return true;
}

void cWinNeighborhood::StartWebExport() {
    if (mbWebExport) return;
    mWebFamilies.clear();
    CollectFamilies(mWebFamilies);
    if (mWebFamilies.empty()) return;
    Play("bkground_fade");
    if (Box(167, 2, 1, kYesNo) != kYes) {
        Play("bkground_nhood1");
        mWebFamilies.clear();
        return;
    }
    mbWebExport = true;
    mnWebFamily = -1;
    cGZWinMgrW95* mgr = GZWinMgr();
    if (!mgr) {
        // Without timers the steps run at once.
        while (mbWebExport) RunWebExportStep();
        return;
    }
    mgr->KillTimer(this);
    mgr->HideToolTip();
    mgr->SetTimer(this, kWebStepMs, 1);
}

void cWinNeighborhood::RunWebExportStep() {
    if (!mbWebExport) return;
    cGZWinMgrW95* mgr = GZWinMgr();
    auto again = [this, mgr] {
        if (mgr) mgr->SetTimer(this, kWebStepMs, 1);
    };
    if (mnWebFamily != -1) {
        // The dialog has been seen: this family's pages are written. A page
        // refused is told when the run ends.
        if (ExportFamilyWebPages(mnWebFamily, true) != 0 && !LastWebExportProblem().empty())
            mWebProblems += LastWebExportProblem() + "\n";
        if (mpWebProgress) mpWebProgress->Hide();
        mnWebFamily = -1;
        again();
        return;
    }
    if (mpWebProgress) {
        if (!mgr || !mgr->DestroyWin(mpWebProgress)) DeleteChild(mpWebProgress);
        mpWebProgress = nullptr;
    }
    const int32_t next = mWebFamilies.empty() ? -1 : mWebFamilies.front();
    if (!mWebFamilies.empty()) mWebFamilies.erase(mWebFamilies.begin());
    if (next == -1) {
        mbWebExport = false;
        mWebFamilies.clear();
        if (ExportNeighborhoodWebPages() != 0 && !LastWebExportProblem().empty())
            mWebProblems += LastWebExportProblem() + "\n";
        if (std::string told = std::exchange(mWebProblems, {}); !told.empty() && mHost.box) {
            told.pop_back();
            mHost.box("Some web pages could not be written.\n\n" + told, "Web pages", 0);
        }
        std::string page = NeighborhoodFolder() + "Web Pages/neighborhood.html";
        if (page.rfind("./", 0) == 0) page.erase(0, 2);
        ShowWebPages(page);
        Play("bkground_nhood1");
        if (mgr) mgr->SetTimer(this, kTimerMs, 1);
        Invalidate();
        return;
    }
    FamilyInfo info;
    const bool named = GetFamilyInfo(next, info);
    std::string message = Text(167, 3);
    const std::string name = named ? info.name : std::string();
    for (size_t at = message.find("$family"); at != std::string::npos; at = message.find("$family", at + name.size()))
        message.replace(at, 7, name);
    // Dressed as the objects' dialogs are, without buttons: it only tells.
    auto* dialog = new windows::cGZObjectDialog([](int32_t) {});
    if (cIGZWinCtrlMgr* controls = GetWinCtrlMgr())
        dialog->Message()->SetFont(controls->GetFont(cIGZWinCtrlMgr::kFontLabel));
    dialog->Init();
    dialog->SetTitle(Text(167, 1));
    dialog->SetMessage(message);
    if (cGZBuffer* picture = LoadPicture(kWebProgressPicture)) dialog->SetPicture(picture, false);
    if (AddChild(dialog)) {
        dialog->SetNotModal(true);
        dialog->BeginModal();
        dialog->Show();
        mpWebProgress = dialog;
    } else {
        delete dialog;
    }
    mnWebFamily = next;
    again();
}

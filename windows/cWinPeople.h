// Live mode's people panel, the control panel's first sub-panel: a face
// button for each member of the family on the lot (the selected person's
// pressed, with the mood in the face), a mood meter, bar meters for the
// family's friends, the selected person's job or school progress and the
// house, and five tabs about the selected person: motives, personality,
// job (the report card for a child), house and relationships. A hover popup
// explains whatever the mouse rests on. The panel's top 50 pixels belong to
// the control panel above it. There is one people panel at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/cRZRect.h"
#include "ui/cGZWin.h"
#include "windows/PeoplePopupClient.h"
#include "world/tools/PickerWindows.h"

class cGZBuffer;
class cGZWinBtn;
class cIGZFont;

namespace windows {

class PeoplePicture;
class cWinDescriptionPopup;
class cWinPieMenuWindow;
class cWinMotive;
class cWinPersonality;
class cWinRelationship;
class cWinSubpanelHouse;
class cWinSubpanelJob;
class cWinSubpanelReportCard;
class iPeoplePanelHost;

class cWinPeople : public cGZWin, public tova::iPeoplePanel {
public:
    enum Tab : int32_t { kTabNone = 0, kTabMotives = 1, kTabPersonality = 2, kTabJob = 3, kTabHouse = 4,
                         kTabRelationships = 5 };
    // Change-flag bits the panel reads and raises.
    enum Flag : uint32_t { kFlagPeriodic = 0x1, kFlagPerson = 0x8, kFlagRelationships = 0x8000,
                           kFlagPersonality = 0x10000, kFlagJob = 0x20000, kFlagHouse = 0x40000,
                           kFlagFamily = 0x80000 };
    static constexpr int32_t kFamilyButtons = 8;
    static constexpr int32_t kTopStrip = 50;
    static constexpr int32_t kWidth = 587;
    static constexpr int32_t kHeight = 150;
    static constexpr int32_t kWideExtra = 224;
    static constexpr int32_t kCodeRested = 19;
    static constexpr int32_t kCodeRightClick = 27;
    static constexpr int32_t kCodeCharacter = 18;
    static constexpr int32_t kCodeEndMenu = 16;
    // Reads a text set (entry 1 first); false when it cannot be loaded.
    using TextLoader = std::function<bool(int32_t set, std::vector<std::string>& out)>;
    // Runs the biography editor for a person modally (the game's modal loop).
    using ModalRunner = std::function<void(cGZWin& dialog)>;
    // Where the pie menus' highlight (14) and choice (15) go: the picker.
    using PieListener = std::function<void(intptr_t code, tova::iPieMenuWindow& menu)>;
    static constexpr int32_t kPersonStripImage = 800;
    static constexpr int32_t kCommandZ = 216;

    cWinPeople(iPeoplePanelHost& state, cGZBuffer* background);
    // What the panel shows comes from here (its job tab's values too).
    iPeoplePanelHost& GetHost() const { return mState; }
    ~cWinPeople() override;

    // The one people panel, or null; its pie menus and person strip (null
    // without a panel).
    static cWinPeople* Get();
    static cWinPieMenuWindow* GetPieMenu(int32_t n);
    static PeoplePicture* GetPersonStrip();

    void SetTextLoader(TextLoader loader) { mTextLoader = std::move(loader); }
    void SetModalRunner(ModalRunner runner) { mModalRunner = std::move(runner); }
    void SetFont(cIGZFont* font) { mpFont = font; }
    // The window the hover popup joins (the main view); none keeps the
    // popup's state without a window.
    void SetPopupParent(cGZWin* parent) { mpPopupParent = parent; }
    void SetPieListener(PieListener listener) { mPieListener = std::move(listener); }
    // Space in a pie menu first selects the next person; "z" broadcasts 216.
    void SetNextPersonSelector(std::function<void()> select) { mSelectNextPerson = std::move(select); }
    // In the Asian-language layout the control panel's strip right of x 340
    // along the top belongs to the panel where the strip's picture is solid:
    // the test gets points relative to the strip (x - 341, y).
    void SetAsianStripTest(std::function<bool(int32_t x, int32_t y)> solid) { mAsianStripSolid = std::move(solid); }
    // A right click on a relationship scrolls the house view to that person.
    void SetScrollToPerson(std::function<void(int32_t person)> scroll) { mScrollToPerson = std::move(scroll); }
    void SetBroadcaster(std::function<void(int32_t command, intptr_t value)> broadcast) {
        mBroadcast = std::move(broadcast);
    }

    // The object picker's side.
    tova::iPieMenuWindow* GetMenuWindow(int32_t n) override;
    tova::iPicture* GetCentreImage() override;
    void OnSelectedPersonChanged(tova::cXObject* person) override;
    void AddToRoot(tova::iPieMenuWindow& window) override;
    void RemoveFromRoot(tova::iPieMenuWindow& window) override;

    bool Init() override;
    bool Shutdown() override;
    bool ContainsLocalPoint(int32_t x, int32_t y) override;
    bool OnLButtonDown(int32_t, int32_t, uint32_t) override { return true; }
    bool OnRButtonDown(int32_t, int32_t, uint32_t) override { return true; }
    bool OnMouseMove(int32_t x, int32_t y, uint32_t modifiers) override;
    bool OnMouseLeave(int32_t x, int32_t y, cGZWin* next) override;
    // The pointer often leaves from a button or bar inside, not from the
    // panel itself: the popup goes with it all the same.
    bool OnChildMouseLeave(int32_t x, int32_t y, cGZWin* child, cGZWin* next) override;
    bool OnCommand(intptr_t code, intptr_t source) override;
    bool Draw(bool force) override;
    // In the Asian-language layout the open tab panel is drawn whole.
    bool Update(bool force) override;

    using cGZWin::Update;
    // The control-panel state's change flags.
    void Update(uint32_t flags);
    void SelectFamilyButton(int32_t person);
    void SetTab(int32_t tab);
    void HighlightPerson(int32_t person);
    void DeselectPerson();
    void SetQuickTips(bool on);
    void DrawBackgroundPart(const cRZRect& rect);
    // Opens the biography editor for family member `member`.
    void EditBiography(int32_t member);
    // The hover popup shows a client (switching from what it showed).
    void ShowPopup(PeoplePopupClient* client);
    void HidePopup();

    // m from a mood value: -5..5.
    static int32_t MoodLevel(int32_t mood);
    // The filled width of a bar meter: value x width (less 3 for a person's
    // bar), rounded down to a multiple of 5, within the bitmap.
    static int32_t BarFill(float value, int32_t bitmapWidth, bool personBar);

    int32_t GetTab() const { return mnTab; }
    int32_t GetSelectedButton() const { return mnSelectedButton; }
    int32_t GetHighlightedPerson() const { return mnHighlightedPerson; }
    int32_t GetRelationshipPage() const { return mnRelationshipPage; }
    int32_t RelationshipsPerPage() const;
    const std::vector<int32_t>& GetRelationshipList() const { return mRelationships; }
    cGZWinBtn* GetFamilyButton(int32_t i) const;
    cGZWinBtn* GetTabButton(int32_t tab) const;
    cGZWin* GetTabPanel(int32_t tab) const;
    cGZWinBtn* GetScrollButton(int32_t n) const { return n == 0 ? mpBack : mpForward; }
    cWinMotive* GetMotiveBar(int32_t i) const;
    cWinPersonality* GetPersonalityMeter(int32_t i) const;
    cWinRelationship* GetRelationshipButton(int32_t i) const;
    cGZWinBtn* GetZodiacButton() const { return mpZodiac; }
    cWinSubpanelJob* GetJobPanel() const { return mpJob; }
    cWinSubpanelReportCard* GetReportCard() const { return mpReportCard; }
    cWinSubpanelHouse* GetHousePanel() const { return mpHouse; }
    const std::vector<cGZWin*>& GetToolTipZones() const { return mZones; }
    const PeoplePopupClient* GetShownClient() const { return mpShown; }
    // What the game's tutorial asks: whether the hover popup is up, and the
    // tag of what it shows ("motives", "per.ity", "rel.ship", "skill", ...).
    bool LivePopupShown() const { return mpShown != nullptr; }
    std::string LivePopupPage() const { return mpShown != nullptr ? mpShown->tag : std::string(); }
    cWinDescriptionPopup* GetPopup() const { return mpPopup; }
    int32_t GetMoodLevel() const;

    // A text set through the panel's loader.
    bool LoadTexts(int32_t set, std::vector<std::string>& out) const;

private:
    bool IsWide() const;
    void BuildFamilyButtons();
    void BuildTabs(const std::vector<std::string>& tips);
    bool BuildMotives(const std::vector<std::string>& texts);
    bool BuildPersonality(const std::vector<std::string>& texts, const std::vector<std::string>& zodiac);
    bool BuildRelationships(const std::vector<std::string>& tips);
    void BuildToolTipZones();
    void BuildPieMenus();
    bool OnPieCommand(intptr_t code, intptr_t source);
    cGZWin* MakeContainer(int32_t width, const std::string& title);
    void PlaceTabPanel(cGZWin* panel, int32_t width);
    void FillFamily();
    void FillRelationshipPage();
    void FillZodiac(int32_t person);
    void KeepMetersClearOfZodiac();
    void ShowFamilyPopup(int32_t member);
    // The popup of a motive bar, meter or relationship; false for others.
    bool ShowItemPopup(intptr_t source, bool toggleRelationship);
    // The button asks for its popup once the mouse has rested on it.
    static void RestThenAsk(cGZWinBtn& button);
    int32_t MemberOfButton(intptr_t source) const;
    int32_t MemberOfPerson(int32_t person) const;
    int32_t PersonMood(int32_t person) const;
    void DrawBar(cGZBuffer& buffer, cGZBuffer* bitmap, int32_t x, int32_t y, float value, bool personBar);
    void DrawMoodMeter(cGZBuffer& buffer);
    void RefreshOverlays();

    iPeoplePanelHost& mState;
    cGZBuffer* mpBackground;
    TextLoader mTextLoader;
    ModalRunner mModalRunner;
    cIGZFont* mpFont = nullptr;
    cGZWin* mpPopupParent = nullptr;
    cWinDescriptionPopup* mpPopup = nullptr;

    std::array<cGZWinBtn*, kFamilyButtons> mFamily{};
    std::array<int32_t, kFamilyButtons> mFamilyPerson{};
    int32_t mnSelectedButton = -1;
    int32_t mnHighlightedPerson = -1;
    int32_t mnTab = kTabNone;
    std::array<cGZWinBtn*, 6> mTabButtons{};
    cGZWin* mpMotives = nullptr;
    cGZWin* mpPersonality = nullptr;
    cGZWin* mpRelationshipsBox = nullptr;
    cWinSubpanelJob* mpJob = nullptr;
    cWinSubpanelReportCard* mpReportCard = nullptr;
    cWinSubpanelHouse* mpHouse = nullptr;
    std::array<cWinMotive*, 8> mMotives{};
    std::array<cWinPersonality*, 5> mPersonality{};
    cGZWinBtn* mpZodiac = nullptr;
    std::vector<cWinRelationship*> mRelationshipButtons;
    std::vector<std::string> mRelationshipTexts;
    std::string mRelationshipTip;
    int32_t mnRelationshipPage = 0;
    std::vector<int32_t> mRelationships;
    cGZWinBtn* mpBack = nullptr;
    cGZWinBtn* mpForward = nullptr;
    std::vector<cGZWin*> mZones;
    std::vector<std::string> mZodiacTexts;
    std::string mFamilyDefaultText;

    PeoplePopupClient mFamilyClient, mZodiacClient, mRelationshipClient;
    PeoplePopupClient* mpShown = nullptr;
    int32_t mnShownMember = -1;

    std::array<cWinPieMenuWindow*, 2> mPies{};
    PeoplePicture* mpPersonStrip = nullptr;
    PieListener mPieListener;
    std::function<void()> mSelectNextPerson;
    std::function<void(int32_t, intptr_t)> mBroadcast;
    std::function<void(int32_t)> mScrollToPerson;
    std::function<bool(int32_t, int32_t)> mAsianStripSolid;

    cGZBuffer* mpDecoration = nullptr;
    cGZBuffer* mpGoodMood = nullptr;
    cGZBuffer* mpBadMood = nullptr;
    cGZBuffer* mpHighlight = nullptr;
    std::array<cGZBuffer*, 3> mMeters{};  // house, job or school, friends
    bool mbQuickTips = true;
};

}  // namespace windows

/*
 * Builds a small shop from a fixed table and shows it in four ways: the browsing catalogue, the
 * product popup, the live popup and the sell window. Each page first opens the shop, which loads
 * the object folder, pairs every table row with an object to picture it, and starts recording
 * interface sounds. It then adds a strip at the bottom of the ground for its windows to sit on or
 * refer to. The catalogue reports choices back to the shop, which marks page and category changes,
 * and the page's step answers such a mark with a refresh.
 */
#include "CatalogPages.h"

#include "gamedata/ObjectDefinition.h"
#include "gamedata/ObjectFolder.h"
#include "shell/ProductPictures.h"
#include "simulation/SoundPlayer.h"
#include "ui/controls/cGZWinBtn.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinCatalog.h"
#include "windows/cWinCatalogPopup.h"
#include "windows/cWinDisposePopup.h"
#include "windows/cWinGame.h"
#include "windows/cWinLivePopup.h"
#include "windows/cWinLivePopupClient.h"
#include "windows/cWinProductButton.h"
#include "windows/iCatalogHost.h"

namespace {

// Category bits of scheme 1 (the second mask).
constexpr uint16_t kShopSeating = 1, kShopSurfaces = 2, kShopElectronics = 8, kShopAppliances = 4;

// One row of the shop. Several rows may share a picture, and a row's place in the table becomes
// its item index: two pages pick their product by that index, so inserting or moving rows changes
// what they show.
struct ShopEntry {
    const char* name;
    int32_t price;
    uint16_t bit;
    const char* picture;  // the starter object that pictures it
    const char* description;
};

// Seating fills more than one page; the rest fit on one.
const ShopEntry kShopEntries[] = {
    {"Dining Chair", 80, kShopSeating, "Dining Chair", "Sits one at the table. Firm, but it will do."},
    {"Kitchen Stool Chair", 95, kShopSeating, "Dining Chair", "A chair for the kitchen corner."},
    {"Oak Chair", 120, kShopSeating, "Dining Chair", "Solid oak, solidly made."},
    {"Garden Bench", 150, kShopSeating, "Garden Bench", "Two seats in the open air."},
    {"Park Bench", 175, kShopSeating, "Garden Bench", "Weathers any season."},
    {"Patio Bench", 190, kShopSeating, "Garden Bench", "Painted to last."},
    {"Single Bed", 300, kShopSeating, "Single Bed", "A good night's sleep for one."},
    {"Guest Bed", 340, kShopSeating, "Single Bed", "For the visitors who stay."},
    {"Firm Bed", 380, kShopSeating, "Single Bed", "Kind to the back."},
    {"Sofa", 500, kShopSeating, "Sofa", "Two seats and room to nap. A favourite for watching the television."},
    {"Leather Sofa", 650, kShopSeating, "Sofa", "Soft leather, deep cushions."},
    {"Corner Sofa", 700, kShopSeating, "Sofa", "Fits where nothing else does."},
    {"Family Sofa", 760, kShopSeating, "Sofa", "Seats the whole family."},
    {"Club Chair", 820, kShopSeating, "Dining Chair", "Grand and upright."},
    {"Reading Bench", 880, kShopSeating, "Garden Bench", "Somewhere to sit with a book."},
    {"Day Bed", 950, kShopSeating, "Single Bed", "A bed by day and by night."},
    {"Velvet Sofa", 1100, kShopSeating, "Sofa", "The height of comfort."},
    {"Four-Poster Bed", 1400, kShopSeating, "Single Bed", "Sleep like royalty."},
    {"Designer Sofa", 2200, kShopSeating, "Sofa", "As comfortable as it is dear."},
    {"Throne Chair", 30000, kShopSeating, "Dining Chair", "Far beyond a household's purse."},
    {"Dining Table", 200, kShopSurfaces, "Dining Table", "Seats four for dinner."},
    {"Kitchen Table", 240, kShopSurfaces, "Dining Table", "Sturdy enough for chopping."},
    {"Bookcase", 200, kShopSurfaces, "Bookcase", "Shelves for every book in the house."},
    {"Oak Bookcase", 450, kShopSurfaces, "Bookcase", "Holds a library."},
    {"Telephone", 60, kShopElectronics, "Telephone", "Call friends, order pizza."},
    {"Television", 350, kShopElectronics, "Television", "The news, the shows, the games."},
    {"Big Television", 900, kShopElectronics, "Television", "Bigger is better."},
    {"Fridge", 400, kShopAppliances, "Fridge", "Keeps food cold and ready."},
    {"Shower", 450, kShopAppliances, "Shower", "A quick, hot wash."},
    {"Toilet", 250, kShopAppliances, "Toilet", "Not glamorous, but needed."},
};

// Records the interface sounds the windows play.
class ShopSounds : public tova::iSoundPlayer {
public:
    // The previous player is saved before this one takes its place, and the destructor puts it
    // back. While the shop exists, the global sound player is this recorder, so recorders must end
    // in the reverse order of their creation.
    ShopSounds() : mPrevious(tova::GetSoundPlayer()) { tova::SetSoundPlayer(this); }
    ~ShopSounds() override { tova::SetSoundPlayer(mPrevious); }
    // Only the event name is kept, in the order played; repeats are kept too.
    void Play(const std::string& event, int32_t) override { played.push_back(event); }
    void StopSources(int32_t) override {}
    void ForgetObject(int32_t) override {}
    std::vector<std::string> played;

private:
    tova::iSoundPlayer* mPrevious;
};

}  // namespace

class ShopItem : public windows::iCatalogItem {
public:
    // The entry and the picture maker are held by reference and the definition by plain pointer,
    // so the table, the maker and the object folder must outlive the item.
    ShopItem(const ShopEntry& entry, tova::ObjectDefinition* picture, shell::ProductPictures& pictures)
        : mEntry(entry), mpDefinition(picture), mPictures(pictures) {}
    ~ShopItem() override { ReleaseIcon(); }
    std::string GetName() const override { return mEntry.name; }
    std::string GetDescription() const override { return mEntry.description; }
    int32_t GetPrice() const override { return mEntry.price; }
    bool IsObject() const override { return true; }
    // The table gives bits for scheme 1 alone, which is the scheme the shop reports; under any
    // other scheme the item belongs to no category.
    uint16_t GetCategoryMask(int32_t scheme) const override { return scheme == 1 ? mEntry.bit : 0; }
    cGZBuffer* GetIcon() override {
        // The picture is made on first request and kept until ReleaseIcon. An item whose object
        // was not found in the folder gets the bare ground picture instead.
        if (mpIcon == nullptr)
            mpIcon = mpDefinition != nullptr ? mPictures.MakePicture(*mpDefinition) : mPictures.MakeGround();
        return mpIcon;
    }
    // Asks without making the picture, unlike GetIcon.
    bool HasIcon() const override { return mpIcon != nullptr; }
    void ReleaseIcon() override {
        if (mpIcon != nullptr) mpIcon->Release();
        // Clearing the pointer makes a second release harmless, such as the one in the destructor,
        // and lets GetIcon make the picture again.
        mpIcon = nullptr;
    }
    windows::CatalogItemFacts GetFacts() const override {
        windows::CatalogItemFacts facts;
        // Seats rest; the rest entertain or serve; the dearer the better.
        const int32_t grade = mEntry.price >= 1000 ? 8 : mEntry.price >= 400 ? 5 : 3;
        // Integer division rounds the second rating down: the sofa at 500 has grade 5 and gets 5
        // and 2, while the throne chair at 30000 gets 8 and 4. Surfaces match none of these tests
        // and keep the default ratings.
        if (mEntry.bit == kShopSeating) facts.ratings[0] = grade, facts.ratings[3] = grade / 2;
        if (mEntry.bit == kShopElectronics) facts.ratings[4] = grade;
        if (mEntry.bit == kShopAppliances) facts.ratings[1] = grade, facts.ratings[6] = grade;
        facts.hasInteractions = true;
        facts.allFlag40 = mEntry.bit != kShopAppliances;
        facts.anyTreePresent = true;
        return facts;
    }

private:
    const ShopEntry& mEntry;
    tova::ObjectDefinition* mpDefinition;
    shell::ProductPictures& mPictures;
    cGZBuffer* mpIcon = nullptr;
};

// The shop and the state the catalogue browses it with.
class CatalogShop : public windows::iCatalogHost {
public:
    explicit CatalogShop(const std::string& root) : pictures(root) {
        // The folder is loaded before the loop, which searches it for each row. The first object
        // with exactly the wanted name wins, and without one the pointer stays null and the item
        // falls back to the ground picture.
        folder.Init(root + "/");
        for (const ShopEntry& entry : kShopEntries) {
            tova::ObjectDefinition* picture = nullptr;
            for (int32_t i = 0; i < folder.GetDefinitionCount() && picture == nullptr; ++i)
                if (tova::ObjectDefinition* d = folder.GetDefinition(i); d != nullptr && d->GetName() == entry.picture)
                    picture = d;
            items.push_back(std::make_unique<ShopItem>(entry, picture, pictures));
        }
    }
    // The items release their pictures here, while the picture maker and the folder they refer to
    // still exist. The members are declared in an order that keeps to this as well, folder and
    // pictures before items.
    ~CatalogShop() override { items.clear(); }

    int32_t GetItemCount() const override { return static_cast<int32_t>(items.size()); }
    windows::iCatalogItem* GetItem(int32_t index) const override {
        // An index outside the list gives null, so a caller may probe past the end.
        return index >= 0 && index < GetItemCount() ? items[static_cast<size_t>(index)].get() : nullptr;
    }
    int32_t GetScheme() const override { return 1; }
    int32_t GetCategory() const override { return category; }
    void SetCategory(int32_t index) override {
        category = index;
        // A new category starts at its first page, since the old page number may not exist there.
        page = 0;
        changed = true;
    }
    int32_t GetPage() const override { return page; }
    void SetPage(int32_t value) override {
        // Negative pages become 0. There is no upper limit here, so the caller must keep to the
        // pages that exist.
        page = value < 0 ? 0 : value;
        changed = true;
    }
    // Only notes the item and does not set the changed mark, so a choice alone leads to no refresh
    // in the page's step.
    void SetSelection(int32_t, windows::iCatalogItem* item) override { chosen = item; }
    int64_t GetFunds() const override { return funds; }
    void PlayRefusal() override { tova::PlayUISound("UI_error"); }
    void SelectBuyTool() override { chosen = nullptr; }

    tova::ObjectFolder folder;
    shell::ProductPictures pictures;
    std::vector<std::unique_ptr<ShopItem>> items;
    ShopSounds sounds;
    int32_t category = 0, page = 0;
    windows::iCatalogItem* chosen = nullptr;
    int64_t funds = 20000;
    // Set by a category or page change and cleared by CatalogPage::Step.
    bool changed = false;
};

CatalogShopPage::CatalogShopPage() = default;
CatalogShopPage::~CatalogShopPage() = default;

bool CatalogShopPage::OpenShop(cGZWin& ground, const GameWinContext& context, std::string& error) {
    mpGround = &ground;
    mpShop = std::make_unique<CatalogShop>(context.dataRoot);
    // Checked before any window is made, so a wrong data folder fails with nothing added to the
    // ground.
    if (mpShop->folder.GetDefinitionCount() == 0) {
        error = "no objects in " + context.dataRoot;
        return false;
    }
    return true;
}

cGZWin* CatalogShopPage::AddPanel(cGZWin& ground, const GameWinContext& context) {
    auto* panel = new windows::cWinGame();
    // The strip covers the bottom 110 pixels over the full width; with a height of 600 it starts
    // at 490.
    panel->SetArea(0, context.height - 110, context.width, context.height);
    ground.AddChild(panel);
    panel->Show();
    return panel;
}

bool CatalogPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    if (!OpenShop(ground, context, error)) return false;
    cGZWin* panel = AddPanel(ground, context);
    auto* catalog = new windows::cWinCatalog(*mpShop, panel);
    // Measured within the strip: 5 to 105 leaves a margin of 5 above and below in its 110 pixels.
    catalog->SetArea(0, 5, context.width, 105);
    catalog->SetFonts(context.font, context.font);
    catalog->SetPopupView(&ground);
    if (!panel->AddChild(catalog)) {
        error = "the catalogue did not start";
        return false;
    }
    catalog->Show();
    // The names are taken after this refresh because they include the buttons of the page it lays
    // out.
    catalog->Refresh();
    mpCatalog = catalog;
    NameButtons();
    return true;
}

// Starts from an empty table, since the number of item buttons differs from page to page and a
// name left over could point at a button that is gone. The item names count from 0 on the current
// page, not through the whole shop.
void CatalogPage::NameButtons() {
    mNamed.clear();
    mNamed["catalog"] = mpCatalog;
    mNamed["prev"] = mpCatalog->GetPreviousButton();
    mNamed["next"] = mpCatalog->GetNextButton();
    for (int32_t i = 0; i < windows::cWinCatalog::kCategories; ++i)
        mNamed["cat" + std::to_string(i)] = mpCatalog->GetCategoryButton(i);
    const auto& buttons = mpCatalog->GetPageButtons();
    for (size_t i = 0; i < buttons.size(); ++i) mNamed["item" + std::to_string(i)] = buttons[i];
}

void CatalogPage::Step() {
    if (!mpShop->changed) return;
    // The control panel refreshes the catalogue when the state changed.
    mpShop->changed = false;
    mpCatalog->Refresh();
    NameButtons();
}

std::string CatalogPage::State(const std::string& name) const {
    if (name == "page") return std::to_string(mpShop->page);
    if (name == "category") return std::to_string(mpShop->category);
    if (name == "chosen") return mpShop->chosen != nullptr ? mpShop->chosen->GetName() : "none";
    if (name == "shown") return std::to_string(mpCatalog->GetPageButtons().size());
    if (name == "popup") {
        const windows::cWinCatalogPopup* popup = mpCatalog->GetPopup();
        // All three conditions are needed: the popup may not exist yet, may be hidden, or may hold
        // no product. In each of these cases the answer is "none".
        return popup != nullptr && popup->IsShown() && popup->GetProduct() != nullptr ? popup->GetProduct()->GetName()
                                                                                      : "none";
    }
    if (name == "sounds") {
        std::string all;
        // Joins every sound since the shop was opened, separated by spaces; nothing clears the
        // list.
        for (const std::string& s : mpShop->sounds.played) all += (all.empty() ? "" : " ") + s;
        return all.empty() ? "none" : all;
    }
    return "";
}

bool CatalogPopupPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    if (!OpenShop(ground, context, error)) return false;
    cGZWin* panel = AddPanel(ground, context);
    auto* popup = new windows::cWinCatalogPopup();
    popup->SetFonts(context.font, context.font);
    popup->SetView(&ground);
    popup->Init();
    windows::iCatalogItem* sofa = nullptr;
    for (const auto& item : mpShop->items)
        if (item->GetName() == "Sofa") sofa = item.get();
    // The strip is passed as the window the popup belongs with, and the shop's 20000 as the funds
    // to compare with the price of 500.
    popup->ShowProduct(sofa, panel, mpShop->funds);
    mNamed = {{"panel", panel}, {"popup", popup}};
    return true;
}

LivePopupPage::~LivePopupPage() = default;

bool LivePopupPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    if (!OpenShop(ground, context, error)) return false;
    cGZWin* panel = AddPanel(ground, context);
    auto* owner = new windows::cWinGame();
    // The owner stands in for a control on the strip: on a screen 800 wide it spans 500 to 790,
    // counted within the strip.
    owner->SetArea(context.width - 300, 10, context.width - 10, 100);
    panel->AddChild(owner);
    owner->Show();
    mpPopup = new windows::cWinLivePopup();
    mpPopup->SetFonts(context.font, context.font);
    ground.AddChild(mpPopup);
    // The page keeps the client and the popup receives a plain pointer, so the client must last as
    // long as the popup shows it.
    mpClient = std::make_unique<windows::cWinLivePopupClient>();
    mpClient->SetName("fridge");
    mpClient->SetTitle("Hunger");
    mpClient->SetBody("Your people eat from the fridge when they are hungry. A well-stocked fridge "
                      "makes quick meals; a cook with skill makes better ones.");
    // Index 27 is the fridge in the table, which matches the text above. Without a picture the
    // popup shows the text alone.
    if (cGZBuffer* picture = mpShop->items[27]->GetIcon()) mpClient->SetPicture(0, picture);
    mpPopup->ShowClient(mpClient.get(), owner);
    mNamed = {{"panel", panel}, {"owner", owner}, {"popup", mpPopup}};
    return true;
}

std::string LivePopupPage::State(const std::string& name) const {
    if (name == "height") return std::to_string(mpPopup->Height());
    if (name == "shown") return mpPopup->IsShown() ? "1" : "0";
    return "";
}

// The television as the sell tool points at it.
class ShopDisposeSubject : public windows::iDisposeSubject, public windows::iDisposeHost {
public:
    // Holds the item by reference, so the shop must outlive this object.
    explicit ShopDisposeSubject(windows::iCatalogItem& item) : mItem(item) {}
    bool GetProductName(std::string& name) const override {
        name = mItem.GetName();
        return true;
    }
    // A fixed value below the television's price of 350; it does not follow the item passed in.
    int16_t GetCurrentValue() const override { return 280; }
    bool IsDeletedNotSold() const override { return false; }
    bool PassesSaleTest() const override { return true; }
    void DrawCatalogPicture(cGZBuffer& target, const cRZRect& area) override {
        cGZBuffer* icon = mItem.GetIcon();
        // Without a picture nothing is drawn and the target keeps what it had.
        if (icon == nullptr) return;
        // Centres the picture by splitting the spare room: 60 pixels in an area of 100 start 20
        // in. A picture larger than the area gives a negative offset and sticks out equally on
        // both sides, as nothing here clips it.
        const int32_t x = area.left + (area.right - area.left - icon->Width()) / 2;
        const int32_t y = area.top + (area.bottom - area.top - icon->Height()) / 2;
        target.Blit(*icon, {0, 0, icon->Width(), icon->Height()}, {x, y, x + icon->Width(), y + icon->Height()});
    }
    bool IsMoveToolCurrent() const override { return true; }
    // Counts the request and removes nothing, so the shop stays as it was and a script can read
    // how often it happened.
    void DisposeHeldObject() override { ++disposals; }
    int disposals = 0;

private:
    windows::iCatalogItem& mItem;
};

DisposePage::DisposePage() = default;

// The window ends with the ground, before the page and its subject.
DisposePage::~DisposePage() = default;

bool DisposePage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    if (!OpenShop(ground, context, error)) return false;
    cGZWin* panel = AddPanel(ground, context);
    // Index 25 is the television in the table. The subject is made before the window because the
    // window's constructor takes it.
    mpSubject = std::make_unique<ShopDisposeSubject>(*mpShop->items[25]);
    mpPopup = new windows::cWinDisposePopup(*mpSubject);
    mpPopup->SetFont(context.font);
    mpPopup->SetArea(0, 5, windows::cWinDisposePopup::kWidth, 5 + windows::cWinDisposePopup::kHeight);
    panel->AddChild(mpPopup);
    mpPopup->Show();
    // The same object is given twice, to the constructor and here, because it implements both the
    // subject and the host interface. The object is set before the rise starts, so the window has
    // its contents when it begins to move.
    mpPopup->SetObject(mpSubject.get(), true, true, 1.0f);
    mpPopup->StartRise();
    mNamed = {{"panel", panel}, {"dispose", mpPopup}};
    return true;
}

std::string DisposePage::State(const std::string& name) const {
    if (name == "sentence") return mpPopup->GetSentence();
    // Answers 0 if the subject has not been made yet.
    if (name == "disposals") return std::to_string(mpSubject ? mpSubject->disposals : 0);
    return "";
}

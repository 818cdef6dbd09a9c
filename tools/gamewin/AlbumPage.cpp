/*
 * Shows the scrapbook window over an album that lives only in memory. Build fills the album, hands
 * the window a bare pointer to it and registers the window's parts under names; from then on the
 * window works through the iScrapbook methods. State reads page numbers and the save count from
 * the album, but text and button states from the window itself.
 */
#include "AlbumPage.h"

#include <iostream>
#include <string>
#include <vector>

#include "ui/controls/cGZWinBtn.h"
#include "ui/controls/cGZWinTextEdit2.h"
#include "ui/graphics/ResourceImages.h"
#include "ui/graphics/cGZBuffer.h"
#include "windows/cWinScrapbook.h"
#include "windows/iScrapbook.h"

// Pages in memory; saving writes nothing and counts.
class AlbumPage::DemoAlbum : public windows::iScrapbook {
public:
    // A plain holder whose copies share one picture pointer without counting it. The page stored
    // in the vector owns the reference, which the album's destructor or DeleteCurrentPage
    // releases.
    struct Page {
        cGZBuffer* picture = nullptr;
        std::string description;
    };
    ~DemoAlbum() override {
        for (Page& p : pages)
            if (p.picture != nullptr) p.picture->Release();
    }
    int32_t GetPageCount() const override { return static_cast<int32_t>(pages.size()); }
    int32_t GetCurrentPage() const override { return current; }
    void SetCurrentPage(int32_t index) override {
        // Clamps to the existing pages: with three pages, 7 becomes 2 and -4 becomes 0. An empty
        // album gives 0.
        current = pages.empty() || index < 0 ? 0 : std::min(index, GetPageCount() - 1);
    }
    void SetPageDescription(const char* text) override {
        if (!pages.empty() && text != nullptr) pages[static_cast<size_t>(current)].description = text;
    }
    cGZBuffer* GetCurrentPicture() override { return pages.empty() ? nullptr : pages[static_cast<size_t>(current)].picture; }
    const std::string* GetCurrentDescription() override {
        // Points into the vector, so the result is no longer valid once pages are added or this
        // page is deleted.
        return pages.empty() ? nullptr : &pages[static_cast<size_t>(current)].description;
    }
    void DeleteCurrentPage() override {
        if (current < 0 || current >= GetPageCount()) return;
        // The picture has to be released before the erase, since Page has no destructor to do it.
        if (Page& p = pages[static_cast<size_t>(current)]; p.picture != nullptr) p.picture->Release();
        pages.erase(pages.begin() + current);
        // The index stays put, so the following page becomes current; deleting the last of three
        // moves it from 2 to 1. Emptying the album leaves -1, which the other methods never use as
        // an index because they test for an empty album first.
        if (current >= GetPageCount()) current = GetPageCount() - 1;
    }
    bool SaveAll() override {
        ++saves;
        return true;
    }

    std::vector<Page> pages;
    int32_t current = 0;
    int32_t saves = 0;
};

AlbumPage::AlbumPage() : mpAlbum(std::make_unique<DemoAlbum>()) {}
// Defined here, where DemoAlbum is complete, because the header only declares it and unique_ptr
// needs the full type to delete it.
AlbumPage::~AlbumPage() = default;

bool AlbumPage::Build(cGZWin& ground, const GameWinContext& context, std::string& error) {
    // The demonstration action pictures stand in for snapshots.
    for (const int32_t id : {1210, 1211, 0}) {
        DemoAlbum::Page page;
        // Id 0 skips loading and makes the page without a picture.
        if (id != 0 && (!LoadImageByResID(id, page.picture, 0) || page.picture == nullptr)) {
            error = "no demonstration picture " + std::to_string(id);
            return false;
        }
        page.description = id == 1210 ? "Dinner at the Smiths'.\nEveryone came." : id == 1211 ? "A long nap." : "";
        mpAlbum->pages.push_back(page);
    }
    // Stands in for a message box: it prints the question, flushes so that the line appears at
    // once even through a pipe, and returns 4 every time without waiting.
    auto ask = [](const std::string& text, const std::string& caption, int) {
        std::cout << "box \"" << text << "\" \"" << caption << "\"\n";
        std::cout.flush();
        return 4;
    };
    auto* window = new windows::cWinScrapbook(mpAlbum.get(), ask);
    window->SetFonts(context.font, context.font);
    ground.AddChild(window);
    window->SetOwner(&ground);
    if (!window->Init()) {
        error = "the album window did not start";
        return false;
    }
    // Centres the window: a width of 500 in 800 spans 150 to 650.
    window->SetArea((context.width - window->Width()) / 2, (context.height - window->Height()) / 2,
                    (context.width + window->Width()) / 2, (context.height + window->Height()) / 2);
    window->Show();
    // Set only after Init has succeeded, so until then Focus returns null and State gives no text
    // or button states.
    mpWindow = window;
    static const char* const kNames[] = {"close", "delete", "previous", "next", "first", "last"};
    mNamed = {{"album", window}, {"description", window->GetDescriptionField()}};
    // Names are matched to buttons by index, so kNames must follow the window's button order and
    // have at least kButtonCount entries.
    for (int32_t i = 0; i < windows::cWinScrapbook::kButtonCount; ++i) mNamed[kNames[i]] = window->GetButton(i);
    return true;
}

cGZWin* AlbumPage::Focus() const { return mpWindow != nullptr ? mpWindow->GetDescriptionField() : nullptr; }

std::string AlbumPage::State(const std::string& name) const {
    // The page number counts from zero, so a fresh album reads "0 of 3".
    if (name == "page") return std::to_string(mpAlbum->GetCurrentPage()) + " of " + std::to_string(mpAlbum->GetPageCount());
    if (name == "saves") return std::to_string(mpAlbum->saves);
    if (name == "text" && mpWindow != nullptr) {
        std::string text = mpWindow->GetDescriptionField()->GetBytes();
        // Line breaks become bars to keep the answer on one line.
        for (char& c : text)
            if (c == '\n') c = '|';
        return "\"" + text + "\"";
    }
    if (name == "enabled" && mpWindow != nullptr) {
        std::string bits;
        for (int32_t i = 0; i < windows::cWinScrapbook::kButtonCount; ++i)
            bits += mpWindow->GetButton(i)->IsEnabled() ? '1' : '0';
        return bits;
    }
    return "";
}

// A control-panel state for the build-mode panels' tests: items per tool,
// the chosen item per tool, the change flags, an edit history that only
// says whether it can undo and redo (or a real one for the roof), the wall
// mode and roof texture files made in memory.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/graphics/cGZBuffer.h"
#include "ui/graphics/cIGZWinGraphics.h"
#include "windows/iArchState.h"
#include "world/undo/UndoManager.h"

namespace tova_test {

class FakeArchState final : public windows::iArchState {
public:
    int32_t GetBuildTool() const override { return tool; }
    void SetBuildTool(int32_t t) override {
        tool = t;
        flags |= kFlagTool;
    }
    std::vector<windows::ArchItem> GetToolItems(int32_t t) override {
        ++itemQueries;
        return items[t];
    }
    int32_t GetChosenItem(int32_t t) const override {
        auto it = chosen.find(t);
        return it != chosen.end() ? it->second : -1;
    }
    void ChooseItem(int32_t t, int32_t id) override {
        chosen[t] = id;
        choices.emplace_back(t, id);
    }
    void SetChangeFlags(uint32_t bits) override { flags |= bits; }
    bool CanUndo() const override { return realHistory ? history.CanUndo() : canUndo; }
    bool CanRedo() const override { return realHistory ? history.CanRedo() : canRedo; }
    void Undo() override {
        ++undos;
        if (realHistory) history.Undo();
    }
    void Redo() override {
        ++redos;
        if (realHistory) history.Redo();
    }
    UndoManager* GetUndoManager() override { return &history; }
    void SetWallMode(int32_t mode) override { wallMode = mode; }
    int32_t GetScreenWidth() const override { return screenWidth; }
    int32_t GetLanguage() const override { return language; }
    std::vector<windows::RoofTextureFile> FindRoofTextures() override {
        std::vector<windows::RoofTextureFile> files;
        for (const auto& [name, size] : textures)
            files.push_back({name, size.first > 0 ? GZCreateScreenBuffer(size.first, size.second) : nullptr, {}});
        return files;
    }

    // n items for a tool with ids from `first`, price and keys falling.
    void AddItems(int32_t t, int32_t n, int32_t first = 1) {
        for (int32_t i = 0; i < n; ++i) {
            windows::ArchItem item;
            item.id = first + i;
            item.name = "item" + std::to_string(first + i);
            item.price = 100 - i;
            item.keys.fill(100 - i);
            items[t].push_back(item);
        }
    }
    uint32_t TakeFlags() {
        const uint32_t f = flags;
        flags = 0;
        return f;
    }

    int32_t tool = 2;
    int32_t language = 1;
    std::map<int32_t, std::vector<windows::ArchItem>> items;
    std::map<int32_t, int32_t> chosen;
    std::vector<std::pair<int32_t, int32_t>> choices;
    uint32_t flags = 0;
    bool canUndo = false, canRedo = false, realHistory = false;
    int undos = 0, redos = 0, itemQueries = 0;
    UndoManager history;
    int32_t wallMode = 1;
    int32_t screenWidth = 800;
    std::vector<std::pair<std::string, std::pair<int32_t, int32_t>>> textures;
};

}  // namespace tova_test

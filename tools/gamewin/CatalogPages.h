// The buy mode's windows as gamewin shows them, over a shop of 30 entries
// in four categories (seating, surfaces, electronics, appliances) pictured
// by the starter objects of the data root:
//   catalog       the catalogue in a stand-in control panel along the foot
//                 of the screen; `print page|category|chosen|shown|popup|
//                 sounds`; windows cat0-cat7, prev, next, item0..
//   catalogpopup  the item popup of the sofa above the stand-in panel
//   livepopup     the live popup of a panel element with a picture
//   dispose       the sell tool's popup for the television
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameWinPage.h"

namespace shell {
class ProductPictures;
}
namespace tova {
class ObjectFolder;
}
namespace windows {
class cWinCatalog;
class cWinCatalogPopup;
class cWinDisposePopup;
class cWinLivePopup;
class cWinLivePopupClient;
}  // namespace windows

class CatalogShop;
class ShopDisposeSubject;

// What every page of the shop shares: the objects and their pictures.
class CatalogShopPage : public GameWinPage {
public:
    CatalogShopPage();
    ~CatalogShopPage() override;
    cGZWin* Focus() const override { return mpGround; }

protected:
    // Loads the objects and the shop; false with a reason.
    bool OpenShop(cGZWin& ground, const GameWinContext& context, std::string& error);
    // The stand-in control panel along the screen's foot.
    cGZWin* AddPanel(cGZWin& ground, const GameWinContext& context);

    cGZWin* mpGround = nullptr;
    std::unique_ptr<CatalogShop> mpShop;
};

class CatalogPage : public CatalogShopPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    std::string State(const std::string& name) const override;
    void Step() override;

private:
    void NameButtons();
    windows::cWinCatalog* mpCatalog = nullptr;
};

class CatalogPopupPage : public CatalogShopPage {
public:
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
};

class LivePopupPage : public CatalogShopPage {
public:
    ~LivePopupPage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    std::string State(const std::string& name) const override;

private:
    windows::cWinLivePopup* mpPopup = nullptr;
    std::unique_ptr<windows::cWinLivePopupClient> mpClient;
};

class DisposePage : public CatalogShopPage {
public:
    DisposePage();
    ~DisposePage() override;
    bool Build(cGZWin& ground, const GameWinContext& context, std::string& error) override;
    std::string State(const std::string& name) const override;

private:
    windows::cWinDisposePopup* mpPopup = nullptr;
    std::unique_ptr<ShopDisposeSubject> mpSubject;
};

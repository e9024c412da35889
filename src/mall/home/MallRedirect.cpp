/*
 * Turns a redirect type and its path into a page and pushes it on the host's stack. openTile and
 * openRecord bring their sources into the same four values and leave the choice to redirect, while
 * openShopList and openWebPage skip the choice for callers that know the target. Product type,
 * name and id travel through the shared LSRequestObj, so they are written before the page is
 * pushed.
 */
#include "MallRedirect.h"

#include "LSAdViewController.h"
#include "PagePush.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/LSRequestObj.h"

namespace {
const QString kHtml = QStringLiteral("HTML");
const QString kCategory = QStringLiteral("CATEGORY");
const QString kList = QStringLiteral("LIST");
const QString kDetail = QStringLiteral("DETAIL");
} // namespace

// The type, path and name are turned into text, but productId is passed on as it came, because the
// product page takes it as a variant.
void MallRedirect::openTile(ViewController* host, const QVariantMap& tile) {
    redirect(host, Foundation::textOf(tile.value(QStringLiteral("redirectType"))),
             Foundation::textOf(tile.value(QStringLiteral("redirectPath"))),
             Foundation::textOf(tile.value(QStringLiteral("productName"))),
             tile.value(QStringLiteral("productId")));
}

// The record's redirectpath serves as both path and product id: a "DETAIL" record with the path
// "123" opens product "123" and puts contentName on the shared board as its name.
void MallRedirect::openRecord(ViewController* host, const LSADImage& record) {
    if (record.redirectType == kHtml && record.redirectpath.isEmpty()) return;
    redirect(host, record.redirectType, record.redirectpath, record.contentName, record.redirectpath);
}

void MallRedirect::redirect(ViewController* host, const QString& type, const QString& path,
                            const QString& title, const QVariant& productId) {
    if (type == kHtml) {
        auto* page = new LSAdViewController;
        page->setAdvertiseUrl(path);
        page->setTitle(title);
        PagePush::onStackOf(host, page);
    } else if (type == kCategory) {
        // openShopList takes no product type, so the type has to be on the shared object first;
        // otherwise the one left by an earlier tap would still stand there.
        LSRequestObj::defaultHelper()->setProductType(path);
        openShopList(host, title);
    } else if (type == kList) {
        // The search flag and keyword are set on LSSecondViewController, hence the cast. It gives
        // null when the scene yields no page or one of another class, and then nothing opens.
        auto* page =
            qobject_cast<LSSecondViewController*>(Storyboard::instantiate(MallCatalogScenes::kProductList));
        if (!page) return;
        page->setIsSearchResult(true);
        page->setKeyWord(path);
        page->setTitle(title);
        PagePush::onStackOf(host, page, true);
    } else if (type == kDetail) {
        // The product's name and id go on the shared board just before its page opens.
        LSRequestObj::defaultHelper()->setShopName(title);
        LSRequestObj::defaultHelper()->setShopID(Foundation::textOf(productId));
        auto* page = new LSShopViewController;
        page->setShopType(LSShopViewController::kNormalProduct);
        page->setProductId(productId);
        PagePush::onStackOf(host, page);
    }
}

void MallRedirect::openShopList(ViewController* host, const QString& title) {
    ViewController* page = Storyboard::instantiate(MallCatalogScenes::kProductList);
    if (!page) return;
    page->setTitle(title);
    PagePush::onStackOf(host, page, true);
}

void MallRedirect::openWebPage(ViewController* host, const QString& address, const QString& title) {
    auto* page = new LSAdViewController;
    page->setAdvertiseUrl(address);
    page->setTitle(title);
    PagePush::onStackOf(host, page, true);
}

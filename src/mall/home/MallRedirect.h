#pragma once

#include "LSADImage.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class ViewController;

// The mall's redirect rule: where a template tile or an advert record leads, by its
// "redirectType": "HTML" the advert web page of the path, "CATEGORY" the product list of the path's
// product type, "LIST" the search result for the path, "DETAIL" the product of the id (its name
// and id go to the shared board's `shopName` and `shopID` first); any other type leads nowhere.
// Pages open on the host page's navigation stack.
class MallRedirect final {
public:
    // A template tile {"redirectType", "redirectPath", "productName", "productId"}.
    static void openTile(ViewController* host, const QVariantMap& tile);
    // An advert record: its web page needs an address, a tile's opens even without one.
    static void openRecord(ViewController* host, const LSADImage& record);
    // The product list ("Second" of "Main") titled `title`, for the mall state's product type.
    static void openShopList(ViewController* host, const QString& title);
    // The advert web page of `address`, titled, the bottom bar hidden.
    static void openWebPage(ViewController* host, const QString& address, const QString& title);

private:
    static void redirect(ViewController* host, const QString& type, const QString& path, const QString& title,
                         const QVariant& productId);
};

#pragma once

#include "LSADImage.h"
#include "mall/catalog/product/NLMainTableViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class ScrollView;

// What the mall home page (LSShopGoodsViewController) offers the pieces it is made of (its
// adverts, template stack and loads, and the template views): the scroll page they fill (the
// stack height, the suggested products' grid, the layout: NLMainTableViewController's), the outer
// scroll view with the end of its pull-down, and the redirect rule for what their pictures and
// tiles open. The pieces call back through this, never the page's class, so they need nothing of
// the page but this.
class MallHomeHost {
public:
    virtual ~MallHomeHost() = default;

    // The page itself.
    virtual NLMainTableViewController* homePage() = 0;
    virtual ScrollView* scroller() const = 0;
    // Ends the pull-down's refresh, if one runs.
    virtual void homeEndRefreshing() = 0;
    // The redirect rule for a template tile and for an advert record.
    virtual void configAndPush(const QVariantMap& tile) = 0;
    virtual void pushToCategory(const LSADImage& record) = 0;

    // `call` with the host while its page lives: for a tap or a reply that may come after the
    // page has gone.
    static std::function<void()> whileAlive(MallHomeHost* host, std::function<void(MallHomeHost*)> call) {
        const QPointer<NLMainTableViewController> page(host ? host->homePage() : nullptr);
        return [host, page, call = std::move(call)] {
            if (page) call(host);
        };
    }
};

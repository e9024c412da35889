#pragma once

#include <QObject>
#include <QPointer>

class LSShopGoodsViewController;

// When and how the mall home loads anew: its three loads (the adverts, the suggested products and
// the templates), the template stack height set to 0 first, on "ChangeCommunity" and on pull-down;
// a pull-down's refresh ends as the first of the adverts or templates replies comes, 1.5 s later at
// the latest (the page's kEndRefreshSeconds).
class MallHomeRefresh final : public QObject {
    Q_OBJECT
public:
    explicit MallHomeRefresh(LSShopGoodsViewController* page);

    // The three loads again.
    void reloadAll();
    // A pull-down: the loads again, the refresh ended at the latest after the page's kEndRefreshSeconds.
    void pulled();
    // Ends the pull-down's refresh, if one runs.
    void endRefreshing();
    // The suggested products ("products/recommendation", "interested") of the selected village.
    void loadSuggestions();

private:
    QPointer<LSShopGoodsViewController> m_page;
};

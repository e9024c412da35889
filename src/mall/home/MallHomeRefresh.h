#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MallAdverts;
class MallHomeHost;
class MallTemplateStack;
class NLMainTableViewController;

// When and how the mall home loads anew: its three loads (the adverts, the suggested products and
// the templates), the template stack height set to 0 first, on "ChangeCommunity" and on pull-down;
// a pull-down's refresh ends as the first of the adverts or templates replies comes, 1.5 s later at
// the latest (kEndRefreshSeconds). It goes with its page, and reaches it through what the page
// offers (MallHomeHost).
class MallHomeRefresh final : public QObject {
    Q_OBJECT
public:
    static constexpr double kEndRefreshSeconds = 1.5;
    static inline const QString kInterested = QStringLiteral("interested");

    // The page's adverts and templates, which it loads with the suggested products.
    MallHomeRefresh(MallHomeHost* host, MallAdverts* adverts, MallTemplateStack* templates);

    // The three loads again.
    void reloadAll();
    // A pull-down: the loads again, the refresh ended at the latest after kEndRefreshSeconds.
    void pulled();
    // Ends the pull-down's refresh, if one runs.
    void endRefreshing();
    // The suggested products ("products/recommendation", "interested") of the selected village.
    void loadSuggestions();

private:
    // The adverts, the suggested products and the templates, the stack height set to 0 first.
    void loadAll();

    MallHomeHost* m_host;
    QPointer<NLMainTableViewController> m_page;
    QPointer<MallAdverts> m_adverts;
    QPointer<MallTemplateStack> m_templates;
};

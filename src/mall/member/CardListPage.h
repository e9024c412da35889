#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/net/HttpError.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

// What the two card lists (the valid cards and the used or expired ones) share: the user's cards
// of one status from "user/card/list" of the advert and wallet server, ten a page, the first page
// again at every appearance, optionally narrowed to one merchant through the head bar's title and
// the merchant list (rising from below); the row buttons open a card's detail page and the
// merchant's web page. The lists differ in their title, the status they ask for, their rows, the
// detail page and a few replies: each says so in the hooks below.
//
// Object names for tests: "tiletView", "titlebutton", "titleImg" and the list's own table name.
class CardListPage : public PVBaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("user/card/list");
    static inline const QString kAllMerchants = QStringLiteral("全部商家");
    static inline const QString kNoMore = QStringLiteral("没有更多");
    static constexpr int kHeadHeight = 41;
    static constexpr int kTitleMaxWidth = 160;

    ~CardListPage() override;

    void getBusinessCardListMsg(const QString& business, const QString& pageNo);
    void reloadData(QAbstractButton* sender) override;
    void buttonClick();
    virtual void buttonClickIndex(int tag) = 0;
    void buttonClickWeb(int tag);
    // The merchant list's answer: the filter and the title for a merchant's name.
    void chooseMerchant(const QString& name);

    QVariantList mData() const { return m_mData; }
    QString businessStr() const { return m_businessStr; }
    int pageNo() const { return m_pageNo; }
    bool hasMore() const { return m_hasMore; }
    TableView* table() const { return m_table; }
    QPushButton* titlebutton() const { return m_titlebutton; }
    QLabel* titleImg() const { return m_titleImg; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    CardListPage(const QString& tableName, QObject* parent);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The card status the list asks for ("0" valid, "1" used and expired); also the merchant
    // list's.
    virtual QString cardStatus() const = 0;
    virtual TableViewCell* cardRow(TableView* tableView, const IndexPath& indexPath,
                                   const QVariantMap& card) = 0;
    // Whether a reply that leaves the list empty, with no merchant chosen, says there are no
    // cards: its list was null or not, and the server served its first page or not.
    virtual bool showsNoCards(bool nullList, bool firstPageServed) const = 0;
    virtual void showNoCards() = 0;
    // A refused reply, for the first page or a later one (the page number already stepped back).
    virtual void refused(int code, bool firstPage) = 0;
    // After the web button opened a card's page or found none ("url" as the card has it).
    virtual void webButtonDone(const QVariant& url) { Q_UNUSED(url); }

    void showFailure(int y, int status, const QString& tips);
    // The card at a row button's tag, or nothing for a tag outside the list.
    std::optional<QVariantMap> cardAt(int tag) const;
    void pushAnimated(ViewController* page);

private:
    void setHeadView();
    void setTitleText(const QString& name);
    void loadMore();
    void handleReply(qint64 requested, const QVariant& reply, const HttpError& error);
    void endRefreshing();

    QString m_tableName;
    QVariantList m_mData;
    QString m_businessStr;
    int m_pageNo = 1;            // the page asked for last
    Pager m_pager;               // the pages shown: a load-more asks for the one after the last
    LatestRequest m_listRequest; // the newest page request (page, merchant): older replies are dropped
    bool m_hasMore = true;
    bool m_firstPageAsked = false; // the newest request is of the first page, not answered yet
    QPointer<QWidget> m_tiletView;
    QPointer<QPushButton> m_titlebutton;
    QPointer<QLabel> m_titleImg;
    QPointer<TableView> m_table;
};

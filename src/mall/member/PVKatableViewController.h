#pragma once

#include "platform/net/HttpError.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

// "我的卡券": the user's valid coupon cards from "user/card/list" of the advert and wallet server,
// ten a page, the first page again at every appearance, optionally narrowed to one merchant (the
// head bar's title opens the merchant list). A row's buttons open the card's detail page and the
// merchant's web page; "已失效" the expired cards.
//
// Object names for tests: "tiletView", "titlebutton", "titleImg", "kaTableView", "SXbutton".
class PVKatableViewController final : public PVBaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PVKatableViewController");
    static inline const QString kTitle = QStringLiteral("我的卡券");
    static inline const QString kPath = QStringLiteral("user/card/list");
    static inline const QString kAllMerchants = QStringLiteral("全部商家");
    static inline const QString kNoCards =
        QStringLiteral("对不起，您还没有获得卡券！使用手机开门，就有机会获得附近商户的优惠券哦！");
    static inline const QString kNoMore = QStringLiteral("没有更多");
    static constexpr int kHeadHeight = 41;
    static constexpr int kTitleMaxWidth = 160;

    explicit PVKatableViewController(QObject* parent = nullptr);
    ~PVKatableViewController() override;

    // The expiry day count of a card ("lastDate", "nowTime").
    static QString intervalSinceNow(const QString& last, const QString& now);

    void getBusinessCardListMsg(const QString& business, const QString& pageNo);
    void reloadData(QAbstractButton* sender) override;
    void buttonClick();
    void buttonClickIndex(int tag);
    void buttonClickWeb(int tag);
    void SXbuttonClick();
    // The merchant list's answer: the filter and the title for a merchant's name.
    void chooseMerchant(const QString& name);

    QVariantList mData() const { return m_mData; }
    QString businessStr() const { return m_businessStr; }
    int pageNo() const { return m_pageNo; }
    bool hasMore() const { return m_hasMore; }
    TableView* kaTableView() const { return m_kaTableView; }
    QPushButton* titlebutton() const { return m_titlebutton; }
    QLabel* titleImg() const { return m_titleImg; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setHeadView();
    void setTitleText(const QString& name);
    void loadMore();
    void handleReply(const QVariant& reply, const HttpError& error);
    void showFailure(int y, int status, const QString& tips);
    void endRefreshing();
    void pushAnimated(ViewController* page);

    QVariantList m_mData;
    QString m_businessStr;
    int m_pageNo = 1;
    bool m_hasMore = true;
    QPointer<QWidget> m_tiletView;
    QPointer<QPushButton> m_titlebutton;
    QPointer<QLabel> m_titleImg;
    QPointer<TableView> m_kaTableView;
};

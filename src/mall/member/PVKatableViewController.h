#pragma once

#include "CardListPage.h"

// "我的卡券": the user's valid coupon cards (status "0"), rows with kind colours and expiry tags.
// A row's detail button opens the gift card's or the other card's detail page with the card's
// expiry tag; "已失效" opens the used and expired cards.
//
// Object names for tests: "kaTableView", "SXbutton" and those of CardListPage.
class PVKatableViewController final : public CardListPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的卡券");
    static inline const QString kNoCards =
        QStringLiteral("对不起，您还没有获得卡券！使用手机开门，就有机会获得附近商户的优惠券哦！");

    explicit PVKatableViewController(QObject* parent = nullptr);

    // The expiry day count of a card ("lastDate", "nowTime").
    static QString intervalSinceNow(const QString& last, const QString& now);

    void buttonClickIndex(int tag) override;
    void SXbuttonClick();

    TableView* kaTableView() const { return table(); }

protected:
    void viewDidLoad() override;
    QString cardStatus() const override { return QStringLiteral("0"); }
    TableViewCell* cardRow(TableView* tableView, const IndexPath& indexPath,
                           const QVariantMap& card) override;
    bool showsNoCards(bool nullList, bool firstPageServed) const override;
    void showNoCards() override;
    void refused(int code, bool firstPage) override;
};

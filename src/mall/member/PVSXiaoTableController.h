#pragma once

#include "CardListPage.h"

// "失效卡券": the user's used and expired coupon cards (status "1"), greyed rows without expiry
// tags. A row's detail button opens the expired card's detail page.
//
// Object names for tests: "SXtableView" and those of CardListPage.
class PVSXiaoTableController final : public CardListPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("失效卡券");
    static inline const QString kNoCards = QStringLiteral("暂无失效卡券!");

    explicit PVSXiaoTableController(QObject* parent = nullptr);

    void buttonClickIndex(int tag) override;

    TableView* SXtableView() const { return table(); }

protected:
    void viewDidLoad() override;
    QString cardStatus() const override { return QStringLiteral("1"); }
    TableViewCell* cardRow(TableView* tableView, const IndexPath& indexPath,
                           const QVariantMap& card) override;
    bool showsNoCards(bool nullList, bool firstPageServed) const override;
    void showNoCards() override;
    void refused(int code, bool firstPage) override;
    void webButtonDone(const QVariant& url) override;
};

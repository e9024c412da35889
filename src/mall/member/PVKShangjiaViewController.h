#pragma once

#include "CardFailPanel.h"
#include "platform/net/HttpError.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <functional>

// "商家列表": the merchants of the user's valid ("0") or expired ("1") cards with their card
// counts, after the row "全部商家"; a tap hands the merchant's name to the opener's `block` and
// leaves. From "seller/list" of the advert and wallet server, again on every pull.
//
// Object names for tests: "tableView"; the failure panel "cardFailPanel".
class PVKShangjiaViewController final : public PVBaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
    Q_OBJECT
public:
    using NameBlock = std::function<void(const QString& name)>;
    static inline const QString kTitle = QStringLiteral("商家列表");
    static inline const QString kAllMerchants = QStringLiteral("全部商家");
    static inline const QString kPath = QStringLiteral("seller/list");
    static constexpr int kRowHeight = 41;

    explicit PVKShangjiaViewController(QObject* parent = nullptr);
    ~PVKShangjiaViewController() override;

    void setBusinessStatus(const QString& status) { m_businessStatus = status; }
    void setBlock(NameBlock block) { m_block = std::move(block); }
    void getBusinessListMsg();
    void reloadData(QAbstractButton* sender) override;

    QVariantList nameArr() const { return m_nameArr; }
    TableView* tableView() const { return m_tableView; }
    CardFailPanel* failPanel() const { return m_failPanel; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void handleReply(const QVariant& reply, const HttpError& error);
    void showFailure(const QString& tips);

    QString m_businessStatus;
    NameBlock m_block;
    QVariantList m_nameArr;
    QPointer<TableView> m_tableView;
    QPointer<CardFailPanel> m_failPanel;
};

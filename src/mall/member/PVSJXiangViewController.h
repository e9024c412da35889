#pragma once

#include "CardFailPanel.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

// "商家详情": a card merchant's name, its stores (name, address, a call button) and its
// introduction, from "seller/detial" of the advert and wallet server by the card's "aduid".
//
// Object names for tests: "tableView"; the failure panel "cardFailPanel".
class PVSJXiangViewController final : public PVBaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("商家详情");
    static inline const QString kPath = QStringLiteral("seller/detial");
    static inline const QString kNoData = QStringLiteral("亲，还没有你要的数据哦");

    explicit PVSJXiangViewController(QObject* parent = nullptr);
    ~PVSJXiangViewController() override;

    void setAduidStr(const QString& aduid) { m_aduidStr = aduid; }
    void getUserdCardMsgWith(const QString& aduid);
    // Calls the store at the button's tag, when it has a phone.
    void phoneClick(QAbstractButton* sender);
    // The panel's reload: asks for the merchant again.
    void reloadData(QAbstractButton* sender) override;
    // The introduction row's text: "introduce", or "无" when it is missing, null or empty.
    static QString introductionText(const QVariantMap& merchant);

    QVariantMap dataMode() const { return m_dataMode; }
    QVariantList dataArr() const { return m_dataArr; }
    TableView* tableView() const { return m_tableView; }
    CardFailPanel* failPanel() const { return m_failPanel; }

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_aduidStr;
    QVariantMap m_dataMode;
    QVariantList m_dataArr;
    QPointer<TableView> m_tableView;
    QPointer<CardFailPanel> m_failPanel;
};

#pragma once

#include "account/logOutAlertViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

class QLabel;
class QPushButton;

// "我的积分" (scene "MY_integralMessViewController" of "MainStoryboard"): the points total its
// opener gives (`integralNum`) over a list of point movements. The movements have no server yet:
// the page's loader asks nothing, so the list stays empty and pulling up ends at once with no more
// data. "积分规则" opens the rules page.
//
// Object names for tests: "integralLable", "mTableView", "ruleButton".
class MY_integralMessViewController final : public PVBaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的积分");
    static constexpr int kRowHeight = 60;

    explicit MY_integralMessViewController(QObject* parent = nullptr);
    ~MY_integralMessViewController() override;

    void setIntegralNum(const QString& integralNum);
    QString integralNum() const { return m_integralNum; }
    // The loader of a page of movements: nothing to ask yet, so it changes nothing.
    void getCustDataWithPage(int page);
    void toIntegralRuleAction();

    QLabel* integralLable() const { return m_integralLable; }
    TableView* mTableView() const { return m_mTableView; }
    QVariantList integralList() const { return m_integralList; }
    logOutAlertViewController* logOutVC() const { return m_logOutVC; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadMore();

    QString m_integralNum;
    QVariantList m_integralList;
    int m_currPage = 0;
    int m_allPage = 0;
    QPointer<QLabel> m_integralLable;
    QPointer<TableView> m_mTableView;
    QPointer<QPushButton> m_ruleButton;
    QPointer<logOutAlertViewController> m_logOutVC;
};

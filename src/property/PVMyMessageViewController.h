#pragma once

#include "platform/foundation/LatestRequest.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;

// The message centre "我的消息" (scene "PVMyMessageViewController" of "MainStoryboard"): four
// buttons with unread badges — village notices (tag 5), system messages (6), device alarms (7),
// mall messages (8). Each time it is shown it asks the mall API server's user-centre counters
// ("member/userCenterData"): "base" ("notices,system,alarms") and "o2o"."messageCount" fill the
// badges and the four unread counters of user defaults, and the total is recomputed. A failed or
// refused reply only hides the badges. The buttons open the lists (PVGongGaoViewController with
// typeNum "0", "1", "2") and the mall messages ("LSMyMessageViewController"). Counts are taken
// only while the page shows: a reply that comes after another page has covered it (a list that
// marks its kind read, say) was counted before and is dropped; the page asks again when it shows.
//
// Object names for tests: the buttons "gongGaoBtn", "systemMsgBtn", "warnMsgBtn", "mallMsgBtn";
// the badges "countLabel_1", "countLabel_2", "countLabel_3", "countLable_4".
class PVMyMessageViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("我的消息");
    static inline const QString kCountersPath = QStringLiteral("member/userCenterData");

    explicit PVMyMessageViewController(QObject* parent = nullptr);

    void getMsgCount();
    void reloadTableList(QAbstractButton* sender);

    QStringList coutArry() const { return m_coutArry; }
    QLabel* badge(int index) const; // 0 notices ... 3 mall

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void handleCounts(const QVariant& result);
    void hideBadges();

    QPointer<QPushButton> m_gongGaoBtn;
    QPointer<QPushButton> m_systemMsgBtn;
    QPointer<QPushButton> m_warnMsgBtn;
    QPointer<QPushButton> m_mallMsgBtn;
    QPointer<QLabel> m_countLabel_1;
    QPointer<QLabel> m_countLabel_2;
    QPointer<QLabel> m_countLabel_3;
    QPointer<QLabel> m_countLable_4;
    QStringList m_coutArry;
    LatestRequest m_countRequests;
};

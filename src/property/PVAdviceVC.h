#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QMap>
#include <QPointer>
#include <QVariant>
#include <QVariantList>

class QAbstractButton;

// The estate office's opinion polls ("意见征集", scene "AdviceVC" of "MainStoryboard"): pages of 10
// from "user/votes/load", one section per poll: the header (village, state, end, question, one or
// several answers, how many took part), a row per option and the vote button. A poll open for
// voting shows radio buttons ("multi" not 0) or check boxes; "我要投票" sends the choice text
// ("0,1,0") to "user/vote/sub" and, once counted, the list loads from its first page again. An
// ended poll, or one the resident voted in, shows each option's count, percentage and bar. Every
// reply of code 200 clears the poll unread counter and the poll entries of the message list
// (PVUnreadService::Polls). Every answer to a vote but a success lets the resident vote again.
//
// A vote is the page's act (ActGate). When it is not answered as counted (its wait cancelled, its
// answer lost, refused), the polls are read again from the first page and show what the server
// holds: a vote that was counted shows its poll's results, the choices in a poll still open stay
// as they were. No second vote goes until that read has ended.
//
// Object names: "adviceTableVivew".
class PVAdviceVC final : public PVBaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("意见征集");
    static inline const QString kPageSize = QStringLiteral("10");
    static inline const QString kNoHouseTip = QStringLiteral("你还没有绑定任何小区");
    static inline const QString kGoBindTitle = QStringLiteral("去绑定");
    static inline const QString kEmptyTip = QStringLiteral("亲，暂没有意见征集数据！");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kBadDataTip = QStringLiteral("数据异常");
    static inline const QString kNoMore = QStringLiteral("没有更多");
    static inline const QString kChooseFirst = QStringLiteral("请选择投票项");
    static inline const QString kVoted = QStringLiteral("投票成功");

    explicit PVAdviceVC(QObject* parent = nullptr);
    ~PVAdviceVC() override;

    int pageNum() const { return m_pageNum; }
    bool hasNextPage() const { return m_pager.hasNext(); }
    QVariantList arryData() const { return m_arryData; }
    TableView* adviceTableVivew() const { return m_adviceTableVivew; }
    // The selection state: by section, then row, as decimal texts.
    QMap<QString, QMap<QString, bool>> voteResultMutableDic() const { return m_voteResultMutableDic; }

    // Loads page pageNum (with no bound house: the binding invitation, nothing sent).
    void loadData();
    // A cell button's action: the row it is in is handled like a tap on that row, except that the
    // vote button votes.
    void selectOption(QAbstractButton* sender);
    void voteWithIndexPath(const IndexPath& indexPath, QAbstractButton* voteButton);
    void goToBind();
    void reloadData(QAbstractButton* sender) override;
    void popView();

    int numberOfSections(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForHeaderInSection(TableView* tableView, int section) override;
    std::optional<qreal> heightForFooterInSection(TableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(TableView* tableView, int section) override;
    QWidget* viewForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void loadMore();
    // The gate's read: the first page again, the choices in open polls kept.
    void readAgain(ActGate::Settled settled);
    void endRead(bool read);
    void handleReply(int page, const QVariant& reply, const HttpError& error);
    void showFailure(int status, const QString& tip, const QString& buttonTitle, int height);
    void choose(const IndexPath& indexPath);
    void configureCell(TableViewCell* cell, const IndexPath& indexPath);
    QVariantMap poll(int section) const { return m_arryData.value(section).toMap(); }
    QStringList options(int section) const;

    QPointer<TableView> m_adviceTableVivew;
    QVariantList m_arryData;
    int m_pageNum = 1;           // the page the next request asks for
    Pager m_pager;               // the pages shown: a load-more asks for the one after the last
    LatestRequest m_listRequest; // the newest page request: older replies are dropped
    QMap<QString, QMap<QString, bool>> m_voteResultMutableDic;
    QMap<QString, QMap<QString, QPointer<QAbstractButton>>> m_currnetVoteResultMutableDic;
    QPointer<ActGate> m_gate;
    ActGate::Settled m_readSettled; // the gate's read, told when the newest load ends
    // During the gate's read: the choices of each poll by its "id", to keep in polls still open.
    QMap<QString, QMap<QString, bool>> m_keptChoices;
};

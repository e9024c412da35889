#pragma once

#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

class HttpError;
#include "platform/ui/lists/TableView.h"

// "意见列表": the user's app feedback with its reply state ("feedback/list"), newest as the server
// orders them. Each successful list reply clears the feedback unread counter and the feedback
// entries of the message list file. A row swiped and "删除" confirmed deletes the message on the
// server ("feedback/delete"); "添加" opens the form; a row opens its detail.
//
// The deletion is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost) or it was refused, the list is read again, quietly, and shown: a message in doubt
// that the server no longer lists was deleted ("删除成功"). No deletion goes until that read has
// ended.
//
// Object names for tests: "mTableView", "addFeedbackBtn".
class PVFeedbackListViewController final : public PVBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("意见列表");

    explicit PVFeedbackListViewController(QObject* parent = nullptr);
    ~PVFeedbackListViewController() override;

    void loadData();
    void tooFeedbackAddVC(QAbstractButton* sender);
    void deleteFeedbackWithId(const QVariant& feedbackId, const IndexPath& indexPath);
    void reloadData(QAbstractButton* sender) override;

    QVariantList mData() const { return m_mData; }
    TableView* mTableView() const { return m_mTableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCell::EditingStyle editingStyle,
                            const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForFooterInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void handleList(const QVariant& reply, const HttpError& error);
    void showFailure(int status, const QString& tip);
    // Shows the server's list (the load-failure view's tip when it is empty).
    void showList(const QVariantList& list);
    void readAgain(ActGate::Settled settled);

    QPointer<TableView> m_mTableView;
    QVariantList m_mData;
    QPointer<ActGate> m_gate;
    // The "id" of a message whose deletion's outcome is not known, until the list is read again.
    std::optional<QVariant> m_unknownDeletion;
};

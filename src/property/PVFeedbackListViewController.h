#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantList>

class HttpError;
#include "platform/ui/lists/TableView.h"

// "意见列表": the user's app feedback with its reply state ("feedback/list"), newest as the server
// orders them. Each successful list reply clears the feedback unread counter and the feedback
// entries of the message list file. A row swiped and "删除" confirmed deletes the message on the
// server ("feedback/delete"); "添加" opens the form; a row opens its detail.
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

    QPointer<TableView> m_mTableView;
    QVariantList m_mData;
};

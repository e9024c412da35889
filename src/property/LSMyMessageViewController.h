#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/foundation/Pager.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/RichTextLabel.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QVariantList>

class QPushButton;

// "商城消息" (scene "LSMyMessageViewController" of "MainStoryboard"): the mall's messages to the
// resident from "users/messages", in windows of ten by "start" (pull up for the next window
// while the server has more; pull down, and each appearance, start again at 0 and replace the
// rows). Each message is a card; one with a "redirectAddress" opens it in the advertisement page
// ("LSAdViewController"). "清空消息" deletes them all on the server ("del/users/messages") after
// "确认删除所有消息" and leaves the page. Every list reply with code 200 marks the mall messages
// read (PVUnreadService). "refMessageCenter" reloads the window. A tap on a link inside a message
// does nothing. A clear whose outcome is unknown (its wait cancelled, its answer lost, refused)
// has the page read the first window again and show what the server holds; no clear goes before
// that read has ended (ActGate).
//
// Object names for tests: "tableView", "deleteBtn".
class LSMyMessageViewController final : public LSBaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate,
                                        public RichTextLabelDelegate {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("商城消息");
    static inline const QString kNoMoreData = QStringLiteral("暂无更多数据");
    static inline const QString kBadData = QStringLiteral("数据异常");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kConfirmClear = QStringLiteral("确认删除所有消息");
    static inline const QString kRefMessageCenter = QStringLiteral("refMessageCenter");
    static constexpr int kWindow = 10;

    explicit LSMyMessageViewController(QObject* parent = nullptr);
    ~LSMyMessageViewController() override;

    void getNeedView();
    void deleteBtnClicked();
    void reloadData(QAbstractButton* sender) override;

    TableView* tableView() const { return m_tableView; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }
    QVariantList mArray() const { return m_mArray; }
    int pageStart() const { return m_pageStart; }
    int totalElements() const { return m_totalElements; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void richTextLabelDidSelectLink(RichTextLabel* label, const QString& url) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void loadMore();
    void handleList(const QVariant& result, int start);
    void listFailed();
    void showFailure(int status, const QString& tip, int heightCut);
    void clearAll();
    // The list's read for the act gate: the first window again.
    void readAgain(ActGate::Settled settled);

    QPointer<TableView> m_tableView;
    QPointer<ActGate> m_gate;
    ActGate::Settled m_readSettled; // told when the window asked for by readAgain() has come
    QPointer<QPushButton> m_deleteBtn;
    QVariantList m_mArray;
    int m_pageStart = 0;         // the start of the window asked for last
    Pager m_pager{0};            // the windows shown (window n starts at n times kWindow)
    LatestRequest m_listRequest; // the newest window request: older replies are dropped
    int m_totalElements = 0;
};

#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QHash>
#include <QPointer>
#include <QVariantList>

class QLabel;
class QPushButton;

// "评价": the reviews of one product in three tabs (good, middle, bad; tags 1 to 3), each title
// carrying the number of reviews of its kind. A tab keeps the rows loaded for it while another is
// shown; choosing an empty tab loads it afresh, one with rows loads its next page. Pages come from
// "appraisal/product/page" in twenties by "start". The page only reads and hands nothing back.
//
// Object names for tests: "hearView", "goodEvaluationBtn", "middleEvaluationBtn",
// "badEvaluationBtn", "scrollerLaber", "tableView".
class LSEvaluateController final : public LSBaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("appraisal/product/page");
    static inline const QString kTitle = QStringLiteral("评价");
    static inline const QString kBusy = QStringLiteral("请稍后");
    static inline const QString kNoData = QStringLiteral("亲，还没有你要的数据哦");
    static inline const QString kBadData = QStringLiteral("数据异常");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static constexpr int kCount = 20;
    static constexpr int kHeaderHeight = 40;

    // The page for a product, ready to be pushed.
    static LSEvaluateController* initWithProductID(const QString& productID);
    explicit LSEvaluateController(QObject* parent = nullptr);
    ~LSEvaluateController() override;

    // The status key of a tab: "GOOD" for tag 1, "MIDDLE" for 2, "BAD" for any other.
    static QString statusKey(int tag);
    // A tab's title for its count: "好评(%ld)", "中评(%ld)", "差评(%@)"; from 1000 on "(999+)".
    static QString tabTitle(int tag, qint64 count);

    void evalutationBtnClick(QPushButton* button);
    void requestDataFromNetIfGetNew(bool fresh);
    // An accepted or refused answer to the load of tab `tag` (a new first page when `fresh`, else
    // the next one); the page's requests answer through it, and so does the fuzz target of these
    // replies.
    void handleReply(const QVariant& reply, int tag, bool fresh);
    void reloadData(QAbstractButton* sender) override;

    QString productID() const { return m_productID; }
    QPushButton* tabButton(int tag) const;
    QPushButton* selectedBtn() const { return m_selectedBtn; }
    QLabel* scrollerLaber() const { return m_scrollerLaber; }
    TableView* tableView() const { return m_tableView; }
    QVariantList rows(int tag) const { return m_rows.value(tag); }
    QHash<QString, QString> dicForFooterHidden() const { return m_dicForFooterHidden; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int selectedTag() const;
    void handleFailure(bool fresh);
    void showFailure(double y, const QString& tip);
    void setframeForscorllerLabel();
    void setfooerRefresh(int tag);
    void endRefreshing();
    qreal titleWidth(int tag) const;

    QString m_productID;
    QHash<int, QVariantList> m_rows; // tag → the tab's rows in the server's order
    QHash<QString, QString> m_dicForFooterHidden;
    QPointer<QWidget> m_hearView;
    QHash<int, QPointer<QPushButton>> m_tabs;
    QPointer<QPushButton> m_selectedBtn;
    QPointer<QLabel> m_scrollerLaber;
    QPointer<QWidget> m_divisionLabel1;
    QPointer<QWidget> m_divisionLabel2;
    QPointer<TableView> m_tableView;
    bool m_isFirstSet = false;
};

#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/LSBaseViewController.h"

#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <functional>

class ActGate;
class LSEvaluateDetailCell;
class QLabel;

// "评价": the buyer reviews the items of one order, each with a grade and a text, sent item by
// item to "appraisal/add". One row at most is open (255 points, the grades and the text); the
// others show 85 points. A review is an act (ActGate): one the server did not accept (refused, its
// answer lost, its wait cancelled) leaves the item's state in doubt, so the page reads the order's
// items again from the reviewable orders ("appraisal/user/page", page by page until the order
// comes) and takes what the server holds before the next review; a refusal shows as one, even
// kReviewedAlready. An item the server holds reviewed (accepted, or so read) stays inert, and the
// opener's itemReviewed block hears its "orderItemId" (so that the copy it hands the next writer
// is current); once every item is reviewed the opener's evaluteALL block hears the order id. The
// page stays open after a review.
//
// Object names for tests: "headerView", "labelOrderNo", "tableView".
class LSEvaluateDetailControllor final : public LSBaseViewController,
                                         public TableViewDataSource,
                                         public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("appraisal/add");
    // The reviewable orders, read again after a review went wrong.
    static inline const QString kReadPath = QStringLiteral("appraisal/user/page");
    static inline const QString kTitle = QStringLiteral("评价");
    static inline const QString kBusy = QStringLiteral("请稍候");
    static inline const QString kDone = QStringLiteral("评价成功");
    static inline const QString kChooseGrade = QStringLiteral("请选择好，中，差评");
    static inline const QString kNetworkTip = QStringLiteral("网络异常，请稍后再试");
    static inline const QString kNotification = QStringLiteral("CommentSuccessNotification");
    // The server's refusal of an item it holds a review of already (a review whose answer was
    // lost, sent again): the item is reviewed.
    static inline const QString kReviewedAlready = QStringLiteral("该商品已评价");

    static LSEvaluateDetailControllor* controllerWithData(const QVariantList& data, const QString& orderId,
                                                          const QString& orderType);
    explicit LSEvaluateDetailControllor(QObject* parent = nullptr);
    ~LSEvaluateDetailControllor() override;

    void setEvaluteALL(std::function<void(const QString& orderId)> block) { m_evaluteALL = std::move(block); }
    void setItemReviewed(std::function<void(const QString& orderItemId)> block) {
        m_itemReviewed = std::move(block);
    }
    // The order with its item of that "orderItemId" (under "arrAPPProductOrderItem") marked
    // reviewed: how an opener keeps its copy as the server holds it.
    static QVariantMap withItemReviewed(QVariantMap order, const QString& orderItemId);

    // "GOOD", "MIDDLE", "BAD" for the grades 1 to 3; "" for any other.
    static QString appraisalStatus(int grade);

    // A tap on a row: opens it, closes it, or moves the open row to it.
    void changeSelectedIndex(const IndexPath& indexPath);
    // The row's choice as the row reports it: kept in its state record.
    void storeState(int row, int grade, const QString& text);
    void dealWithOkButtonWithIndexPath(const IndexPath& indexPath);
    // The server's answer to the review of `row` (the page's request answers through it, and so
    // does the fuzz target of these replies).
    void handleReply(const QVariant& reply, int row);

    QVariantList dataArr() const { return m_dataArr; }
    QVariantList stateArrM() const { return m_stateArrM; }
    IndexPath selectedIndex() const { return m_selectedIndex; }
    QString orderId() const { return m_orderId; }
    TableView* tableView() const { return m_tableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool isReviewed(int row) const;
    void setRowState(int row, const QString& key, const QVariant& value);
    void redraw(const QList<int>& rows);
    void requestForEvaluateWithIndexPath(const IndexPath& indexPath);
    void evaluateAll();
    // The server holds the review of `row`: it stays inert and its opener hears of it.
    void markReviewed(int row);
    void readReviews(std::function<void(bool)> settled, int page);
    // Takes the server's review states of the order's items; whether the order was among them.
    bool takeReviewStates(const QVariantList& orders);
    int rowOfCell(LSEvaluateDetailCell* cell) const;

    QVariantList m_dataArr;
    QString m_orderId;
    QString m_type;
    QVariantList m_stateArrM;
    IndexPath m_selectedIndex;
    std::function<void(const QString&)> m_evaluteALL;
    std::function<void(const QString&)> m_itemReviewed;
    QPointer<ActGate> m_gate;
    QSet<int> m_sending; // the rows whose review is on its way
    QPointer<QWidget> m_headerView;
    QPointer<QLabel> m_labelOrderNo;
    QPointer<TableView> m_tableView;
};

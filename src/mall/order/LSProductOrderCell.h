#pragma once

#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPushButton;
class ScrollView;

// Answers a tap on a product order row's picture strip.
class LSProductOrderCellDelegate {
public:
    virtual ~LSProductOrderCellDelegate() = default;
    virtual void didSelectRow(const IndexPath& indexPath, int touchTag) = 0;
};

// The row of one product order in the order list (reuse identifier "PRODUCTORDER", 204 points
// high): number, time, status, the item pictures (one with its name and kind, or a strip of all),
// item count and amount, and the buttons the status allows. It cancels and deletes the order on
// the server itself and reports every result through changeResult; paying and reviewing are only
// reported. The order it shows is changed only by the list.
//
// Object names for tests: "orderNumber", "createTime", "orderStatus", "productNum", "orderValue",
// "productName", "qualityName", "imgscrollView", "bottomContentView", "productBtn",
// "onecMoreBay", "deleteView", "delBtn".
class LSProductOrderCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PRODUCTORDER");
    static constexpr int kPicturePitch = 64;
    static constexpr int kPictureSize = 50;

    using ChangeResult = std::function<void(const QVariantMap& result)>;

    explicit LSProductOrderCell(QWidget* parent = nullptr);
    ~LSProductOrderCell() override;

    void showWithDic(const QVariantMap& order);
    void loadBtn(const QString& status);
    static QString convertStatuString(const QString& code);

    void onceClick(QPushButton* button);
    void deleteClicked();
    void cacelOrderWithOrderId(const QString& orderId);
    void deleteOrderWithId(const QString& orderId);
    void confirmOrderWithId(const QString& orderId);
    void scrollerTap();

    QVariantMap order() const { return m_order; }
    void setPresentViewController(ViewController* page) { m_presentViewController = page; }
    ViewController* presentViewController() const { return m_presentViewController; }
    void setDelegate(LSProductOrderCellDelegate* delegate) { m_delegate = delegate; }
    void setChangeResult(ChangeResult changeResult) { m_changeResult = std::move(changeResult); }
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    ScrollView* imgscrollView() const { return m_imgscrollView; }
    QWidget* bottomContentView() const { return m_bottomContentView; }
    QPushButton* productBtn() const { return m_productBtn; }
    QPushButton* onecMoreBay() const { return m_onecMoreBay; }
    QWidget* deleteView() const { return m_deleteView; }

private:
    void report(const QString& useStatus, const QVariant& newData);
    void pushRefundPage(const QString& className);

    QVariantMap m_order;
    int m_tag = 0;
    QPointer<ViewController> m_presentViewController;
    LSProductOrderCellDelegate* m_delegate = nullptr;
    ChangeResult m_changeResult;

    QLabel* m_orderNumber;
    QLabel* m_createTime;
    QLabel* m_orderStatus;
    QLabel* m_productNum;
    QLabel* m_orderValue;
    QLabel* m_productName;
    QLabel* m_qualityName;
    QLabel* m_arrowImg;
    ScrollView* m_imgscrollView;
    QWidget* m_bottomContentView;
    QWidget* m_bottomInfoView;
    QPushButton* m_productBtn;
    QPushButton* m_onecMoreBay;
    QWidget* m_deleteView;
    QPushButton* m_delBtn;
};

/*
 * Shows one product order as a table row and carries out the actions behind its buttons. The
 * constructor builds the fixed widgets once; showWithDic() then refills them for each order,
 * rebuilds the pictures and has loadBtn() pick the buttons from the status. A tap is recognised by
 * the button's text and leads to a report, a refund page, or a confirmation followed by a request.
 * The actions read the order from m_order and the row from m_tag, so both must be set before the
 * user can tap. Changes go to the owner through m_changeResult; the cell doesn't redraw itself
 * after a request.
 */
#include "LSProductOrderCell.h"

#include "Mall_refoundReasonViewController.h"
#include "Mall_refundStatusViewController.h"
#include "NSStringStatus.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
// onceClick() compares a button's text with these strings, so they must stay identical to the
// texts in loadBtn()'s table. A difference in one character leaves the button without effect.
const QString kCancelOrder = QStringLiteral("取消");
const QString kPay = QStringLiteral("付款");
const QString kReview = QStringLiteral("评价");
const QString kRefund = QStringLiteral("申请退款");
const QString kRefundStatus = QStringLiteral("退款状态");

constexpr int kOrderTop = 10; // the grey gap above each order
constexpr int kPicturesTop = kOrderTop + 40;
constexpr int kPicturesHeight = 70;
// The buttons start right under the info line: the pictures begin at 50 and are 70 high, the info
// line is 36 high, and 50 + 70 + 36 = 156, the same as 10 + 146. The card ends at 204, which
// leaves 18 below buttons of 30.
constexpr int kButtonsTop = kOrderTop + 146;
} // namespace

LSProductOrderCell::LSProductOrderCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kRowGap);
    const int w = Screen::width();
    QWidget* content = contentView();
    whiteCard(content, QRect(0, kOrderTop, w, 194));

    auto* numberCaption = label(content, "orderNumberCaption", 13, kDarkText);
    numberCaption->setText(QStringLiteral("订单号:"));
    numberCaption->setGeometry(15, kOrderTop, 50, 40);
    m_orderNumber = label(content, "orderNumber", 13, kDarkText);
    m_orderNumber->setGeometry(65, kOrderTop, w - 170, 40);
    m_orderStatus =
        label(content, "orderStatus", 14, QColor::fromRgbF(1, 0.753f, 0), Qt::AlignRight | Qt::AlignVCenter);
    m_orderStatus->setGeometry(w - 115, kOrderTop, 100, 40);

    // Holds the picture of an order with a single item. The name labels are children of the
    // content view and not of this widget, so showWithDic() can delete every label in here without
    // losing them.
    m_bottomContentView = new QWidget(content);
    m_bottomContentView->setObjectName(QStringLiteral("bottomContentView"));
    m_bottomContentView->setGeometry(0, kPicturesTop, w, kPicturesHeight);
    m_productName = label(content, "productName", 14, kDarkText);
    m_productName->setGeometry(76, kPicturesTop + 12, w - 120, 20);
    m_qualityName = label(content, "qualityName", 12, kGreyText);
    m_qualityName->setGeometry(76, kPicturesTop + 38, w - 120, 18);
    // The strip for several items shares its area with the single picture and the names. Qt stacks
    // later children higher, so the strip would lie over them; showWithDic() shows one layout and
    // hides the other.
    m_imgscrollView = new ScrollView(content);
    m_imgscrollView->setObjectName(QStringLiteral("imgscrollView"));
    m_imgscrollView->setGeometry(0, kPicturesTop + 10, w - 40, kPictureSize);
    m_imgscrollView->setShowsHorizontalScrollIndicator(false);
    m_arrowImg = new QLabel(content);
    m_arrowImg->setObjectName(QStringLiteral("arrowImg"));
    m_arrowImg->setText(QStringLiteral("›"));
    m_arrowImg->setStyleSheet(QStringLiteral("color: %1; font-size: 22px;").arg(kGreyText.name()));
    m_arrowImg->setGeometry(w - 28, kPicturesTop + 20, 14, 30);
    // A tap on the strip is passed on as a selection of the row.
    new TapGestureRecognizer(m_imgscrollView, [this](GestureRecognizer*) { scrollerTap(); });

    m_bottomInfoView = new QWidget(content);
    m_bottomInfoView->setGeometry(0, kPicturesTop + kPicturesHeight, w, 36);
    m_createTime = label(m_bottomInfoView, "createTime", 12, kGreyText);
    m_createTime->setGeometry(15, 0, 160, 36);
    m_productNum = label(m_bottomInfoView, "productNum", 12, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_productNum->setGeometry(w - 205, 0, 100, 36);
    m_orderValue = label(m_bottomInfoView, "orderValue", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_orderValue->setGeometry(w - 105, 0, 90, 36);

    m_productBtn = button(content, "productBtn");
    m_productBtn->setGeometry(w - 95, kButtonsTop, 80, 30);
    m_onecMoreBay = button(content, "onecMoreBay");
    m_onecMoreBay->setGeometry(w - 185, kButtonsTop, 80, 30);
    // Both buttons share one handler, because what each of them does changes with the order's
    // status.
    connect(m_productBtn, &QPushButton::clicked, this, [this] { onceClick(m_productBtn); });
    connect(m_onecMoreBay, &QPushButton::clicked, this, [this] { onceClick(m_onecMoreBay); });
    m_deleteView = new QWidget(content);
    m_deleteView->setObjectName(QStringLiteral("deleteView"));
    m_deleteView->setGeometry(15, kButtonsTop, 60, 30);
    m_delBtn = button(m_deleteView, "delBtn");
    m_delBtn->setText(QStringLiteral("删除"));
    m_delBtn->setGeometry(0, 0, 60, 30);
    outline(m_delBtn);
    connect(m_delBtn, &QPushButton::clicked, this, &LSProductOrderCell::deleteClicked);
    // The delete button itself stays shown; loadBtn() switches its container, and the button
    // appears and disappears with it.
    m_delBtn->show();
    m_deleteView->hide();
}

LSProductOrderCell::~LSProductOrderCell() = default;

QString LSProductOrderCell::convertStatuString(const QString& code) {
    return NSStringStatus::convertStatuString(code);
}

// Fills the row from one order and can be called again when the row is reused. The old pictures go
// first, or they would pile up under the new ones.
void LSProductOrderCell::showWithDic(const QVariantMap& order) {
    using namespace OrderRowSupport;
    m_order = order;
    // Only direct children are collected, because deleting a widget also deletes what is inside
    // it. With nested widgets in the list, some would be deleted a second time.
    qDeleteAll(m_imgscrollView->contentView()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(m_bottomContentView->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly));

    // This is the order's own value. With a single item, the item's skuCodeName replaces it below.
    m_qualityName->setText(Values::textOrEmpty(order, "skuCodeName"));
    m_orderNumber->setText(Values::textOrEmpty(order, "orderId"));
    const QString status = Values::textOrEmpty(order, "appStatus");
    m_orderStatus->setText(convertStatuString(status));
    m_createTime->setText(Values::textOrEmpty(order, "rowAddTime"));
    m_productNum->setText(QStringLiteral("共%1件商品")
                              .arg(Numbers::clampToInt(Numbers::saturatedInteger(order.value("sumNumber")))));
    m_orderValue->setText(Money::fromFen(order, "payAmount").text());

    const QVariantList items = Values::list(order, "arrAPPProductOrderItem");
    if (items.size() == 1) {
        const QVariantMap item = items.first().toMap();
        m_imgscrollView->hide();
        m_productName->show();
        m_qualityName->show();
        m_productName->setText(Values::textOrEmpty(item, "productName"));
        m_qualityName->setText(Values::textOrEmpty(item, "skuCodeName"));
        QLabel* picture = pictureView(m_bottomContentView);
        picture->setGeometry(16, 10, kPictureSize, kPictureSize);
        picture->show();
        loadPicture(picture, directImageUrl(Values::textOrEmpty(item, "productImg")), kListPlaceholder, true);
    } else if (items.size() >= 2) {
        m_imgscrollView->show();
        m_productName->hide();
        m_qualityName->hide();
        // Picture i starts at i * kPicturePitch + 14, so three pictures start at 14, one pitch +
        // 14 and two pitches + 14, and the content is three pitches + 14 wide. That is what lets
        // the strip scroll to the last one.
        m_imgscrollView->setContentSize(
            QSizeF(qreal(items.size()) * kPicturePitch + 14, m_imgscrollView->height()));
        for (int i = 0; i < items.size(); ++i) {
            QLabel* picture = pictureView(m_imgscrollView->contentView());
            picture->setGeometry(i * kPicturePitch + 14, 0, kPictureSize, kPictureSize);
            picture->show();
            loadPicture(picture, directImageUrl(Values::textOrEmpty(items.at(i).toMap(), "productImg")),
                        kListPlaceholder);
        }
    }
    // The buttons follow the raw status code, not the text shown for it.
    loadBtn(status);
}

// Looks the status up in a table and sets the two action buttons and the delete area from the
// matching row. Each path sets all three, so nothing is left over from the order shown before.
void LSProductOrderCell::loadBtn(const QString& status) {
    using namespace OrderRowSupport;
    struct Buttons {
        const char* code;
        const char* main; // nullptr: hidden
        const char* second;
        bool secondAccent;
        bool deletable;
    };
    // For "W" the main button reads 付款 and the second 取消, with no delete button. For "SD" the main
    // one reads 退款状态 and the second is an accented 评价, with the delete button shown. "C" and "F"
    // leave only the delete button.
    static const Buttons table[] = {
        {"W", "付款", "取消", false, false},       {"A", "申请退款", nullptr, false, false},
        {"P", nullptr, nullptr, false, false},     {"C", nullptr, nullptr, false, true},
        {"F", nullptr, nullptr, false, true},      {"S", "评价", nullptr, false, true},
        {"AR", "退款状态", nullptr, false, false}, {"AW", "退款状态", nullptr, false, false},
        {"AC", "退款状态", nullptr, false, false}, {"SD", "退款状态", "评价", true, true},
        {"CD", "退款状态", nullptr, false, true},
    };
    for (const Buttons& row : table) {
        // The whole code has to match, so "AR" does not stop at the row for "A".
        if (status != QLatin1String(row.code)) continue;
        if (row.main)
            showButton(m_productBtn, QString::fromUtf8(row.main), true);
        else
            m_productBtn->hide();
        if (row.second)
            showButton(m_onecMoreBay, QString::fromUtf8(row.second), row.secondAccent);
        else
            m_onecMoreBay->hide();
        m_deleteView->setVisible(row.deletable);
        return;
    }
    // A status of no button: a reused row shows none of its previous order's buttons.
    m_productBtn->hide();
    m_onecMoreBay->hide();
    m_deleteView->hide();
}

// Decides by the button's present text, which loadBtn() set for this order. A text that matches
// none of the five does nothing.
void LSProductOrderCell::onceClick(QPushButton* button) {
    using namespace OrderRowSupport;
    const QString title = button->text();
    const QString orderId = Values::textOrEmpty(m_order, "orderId");
    if (title == kCancelOrder) {
        // The answer to the confirmation comes later. The id is copied at the tap, and the
        // QPointer drops the answer if the cell has been destroyed by then.
        const QPointer<LSProductOrderCell> self(this);
        confirm(m_presentViewController, QStringLiteral("确认取消此订单？"), kConfirmTitle, [self, orderId] {
            if (self) self->cacelOrderWithOrderId(orderId);
        });
    } else if (title == kPay) {
        // Paying is left to the owner: the cell only passes on the amount and the id as they stand
        // in the order, without converting them.
        report(QStringLiteral("pay"), QVariantMap{{QStringLiteral("payAmount"), m_order.value("payAmount")},
                                                  {QStringLiteral("orderId"), m_order.value("orderId")}});
    } else if (title == kReview) {
        // The invalid QVariant makes report() leave out "newData", so the owner gets just the row
        // and the action.
        report(QStringLiteral("evaluation"), QVariant());
    } else if (title == kRefund) {
        pushRefundPage(QStringLiteral("reason"));
    } else if (title == kRefundStatus) {
        pushRefundPage(QStringLiteral("status"));
    }
}

// "reason" opens the page for a new refund request, and another kind opens the refund's status.
void LSProductOrderCell::pushRefundPage(const QString& kind) {
    using namespace OrderRowSupport;
    // Checked before a page is created, so that none is left without an owner when there is
    // nowhere to push it.
    if (!m_presentViewController || !m_presentViewController->navigationController()) return;
    const QString orderId = Values::textOrEmpty(m_order, "orderId");
    ViewController* page = nullptr;
    if (kind == QLatin1String("reason")) {
        auto* reason = new Mall_refoundReasonViewController;
        reason->setOrderId(orderId);
        reason->setIsFromMall(true);
        page = reason;
    } else {
        auto* status = new Mall_refundStatusViewController;
        status->setOrderId(orderId);
        status->setIsFromMall(true);
        page = status;
    }
    m_presentViewController->navigationController()->pushViewController(page, true);
}

// Asks before deleting, in the same way as the cancel button does, and with the id taken at the
// tap.
void LSProductOrderCell::deleteClicked() {
    using namespace OrderRowSupport;
    const QString orderId = Values::textOrEmpty(m_order, "orderId");
    const QPointer<LSProductOrderCell> self(this);
    confirm(m_presentViewController, QStringLiteral("确认删除此订单？"), kConfirmTitle, [self, orderId] {
        if (self) self->deleteOrderWithId(orderId);
    });
}

// Tells the owner what happened as a map of "index", "useStatus" and, where there is one,
// "newData". Without a callback the report is dropped. An empty but valid map would still be
// passed on, since only an invalid value is left out.
void LSProductOrderCell::report(const QString& useStatus, const QVariant& newData) {
    if (!m_changeResult) return;
    QVariantMap result{{QStringLiteral("index"), m_tag}, {QStringLiteral("useStatus"), useStatus}};
    if (newData.isValid()) result.insert(QStringLiteral("newData"), newData);
    m_changeResult(result);
}

// Prepares a copy of the order as it will look once cancelled. m_order stays unchanged, and the
// owner receives the copy from the callback given to postOrderCall(). Under "F" loadBtn() leaves
// only the delete button.
void LSProductOrderCell::cacelOrderWithOrderId(const QString& orderId) {
    using namespace OrderRowSupport;
    QVariantMap cancelled = m_order;
    cancelled.insert(QStringLiteral("appStatus"), QStringLiteral("F"));
    cancelled.insert(QStringLiteral("status"), QStringLiteral("F"));
    postOrderCall(QStringLiteral("orders/cancel"), orderId, QStringLiteral("取消订单成功"),
                  m_presentViewController, this,
                  [this, cancelled] { report(QStringLiteral("cacle"), cancelled); });
}

void LSProductOrderCell::deleteOrderWithId(const QString& orderId) {
    using namespace OrderRowSupport;
    // Copied before the request, so the callback reports this order even if the row has been
    // filled with another one meanwhile.
    const QVariantMap order = m_order;
    postOrderCall(QStringLiteral("orders/id"), orderId, QStringLiteral("删除订单成功"),
                  m_presentViewController, this, [this, order] { report(QStringLiteral("deleted"), order); });
}

// Works like the cancel request, but changes only "appStatus". With "S" loadBtn() offers 评价 and
// the delete button the next time the order is shown.
void LSProductOrderCell::confirmOrderWithId(const QString& orderId) {
    using namespace OrderRowSupport;
    QVariantMap received = m_order;
    received.insert(QStringLiteral("appStatus"), QStringLiteral("S"));
    postOrderCall(QStringLiteral("orders/confirm"), orderId, QStringLiteral("确认收货成功"),
                  m_presentViewController, this,
                  [this, received] { report(QStringLiteral("confirm"), received); });
}

// Calls the delegate's row selection with an index path made from m_tag, so a tap on the pictures
// acts like a tap on the row. Without a delegate nothing happens.
void LSProductOrderCell::scrollerTap() {
    if (m_delegate) m_delegate->didSelectRow(IndexPath{0, m_tag}, 0);
}

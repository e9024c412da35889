/*
 * Draws the footer of a service order and turns presses of its two buttons into results for the
 * owner. setOrederMessDic() stores the record, fills the labels and has loadBtn() choose the
 * buttons by status. A press goes through touchAction(), which reads the status from the stored
 * record again and either reports it or first asks and cancels on the server. The owner sets the
 * tag, the page and the result callback, since report() sends the tag along and does nothing
 * without a callback.
 */
#include "Mall_orderLastCell.h"

#include "NSStringStatus.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kPayButton = QStringLiteral("付款");
const QString kRefundButton = QStringLiteral("  申请退款  ");
const QString kRefundStatusButton = QStringLiteral("  退款状态  ");
const QString kRebuyButton = QStringLiteral("  再次购买  ");
} // namespace

Mall_orderLastCell::Mall_orderLastCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    const int w = Screen::width();
    m_orderTimeLable = label(contentView(), "orderTimeLable", 12, kGreyText);
    m_orderTimeLable->setGeometry(15, 8, w - 150, 30);
    m_orderStateLable = label(contentView(), "orderStateLable", 14, QColor::fromRgbF(1, 0.753f, 0),
                              Qt::AlignRight | Qt::AlignVCenter);
    m_orderStateLable->setGeometry(w - 115, 8, 100, 30);
    m_orderGoodsCountLable =
        label(contentView(), "orderGoodsCountLable", 12, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_orderGoodsCountLable->setGeometry(w - 215, 38, 100, 30);
    m_orderAmountLable =
        label(contentView(), "orderAmountLable", 14, kDarkText, Qt::AlignRight | Qt::AlignVCenter);
    m_orderAmountLable->setGeometry(w - 115, 38, 100, 30);
    // btn2 is the right button and btn1 the left. On a screen 375 wide they span 275 to 360 and
    // 180 to 265, 10 points apart.
    m_btn2 = button(contentView(), "btn2");
    m_btn2->setGeometry(w - 100, 74, 85, 30);
    m_btn1 = button(contentView(), "btn1");
    m_btn1->setGeometry(w - 195, 74, 85, 30);
    // Connected once for the life of the cell: touchAction() looks up the order at the time of the
    // press, so reuse needs no new connection.
    connect(m_btn1, &QPushButton::clicked, this, [this] { touchAction(m_btn1); });
    connect(m_btn2, &QPushButton::clicked, this, [this] { touchAction(m_btn2); });
}

qint64 Mall_orderLastCell::currentStatus() const {
    return NSStringStatus::statusValue(m_order.value(QStringLiteral("status")));
}

QString Mall_orderLastCell::getOrderStatu(qint64 status) {
    return NSStringStatus::serviceStatusText(status);
}

void Mall_orderLastCell::setOrederMessDic(const QVariantMap& order) {
    using namespace OrderRowSupport;
    // Stored first, because currentStatus() below reads the status from m_order.
    m_order = order;
    m_orderTimeLable->setText(Values::textOrEmpty(order, "rawTime"));
    // The total is saturated and then clamped to the int range, so an oversized number cannot wrap
    // to a wrong or negative count.
    m_orderGoodsCountLable->setText(QStringLiteral("共%1件商品")
                                        .arg(Numbers::clampToInt(Numbers::saturatedInteger(
                                            order.value(QStringLiteral("productTotal"))))));
    // The amount is held in fen: 1250 stands for 12.50 yuan.
    m_orderAmountLable->setText(Money::fromFen(order, "payAmount").text());
    m_orderStateLable->setText(getOrderStatu(currentStatus()));
    loadBtn(currentStatus());
}

// Picks the titles by status, then shows or hides both buttons so that nothing of a reused row's
// last order stays. Status 12 gives the review button on the right and the rebuy button on the
// left; status 1 gives the refund button alone. The left button is never accented.
void Mall_orderLastCell::loadBtn(qint64 status) {
    using namespace OrderRowSupport;
    // (right title, right accent, left title or none, left accent)
    struct Buttons {
        QString right;
        bool rightAccent;
        QString left;
    };
    Buttons shown;
    switch (status) {
    case 0:
        shown = {kPayButton, true, QStringLiteral("取消")};
        break;
    // Payable like status 0, but without the cancel button.
    case 14:
        shown = {kPayButton, true, QString()};
        break;
    case 1:
    case 6:
        shown = {kRefundButton, true, QString()};
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        shown = {kRefundStatusButton, true, QString()};
        break;
    case 11:
        shown = {QStringLiteral("  确认完成  "), true, QString()};
        break;
    case 12:
        shown = {QStringLiteral("评价"), true, kRebuyButton};
        break;
    case -1:
    case 13:
        shown = {kRebuyButton, false, QString()};
        break;
    default:
        // A status of no button: a reused row shows none of its previous order's buttons.
        m_btn1->hide();
        m_btn2->hide();
        return;
    }
    showButton(m_btn2, shown.right, shown.rightAccent);
    if (shown.left.isEmpty())
        m_btn1->hide();
    else
        showButton(m_btn1, shown.left, false);
}

void Mall_orderLastCell::touchAction(QPushButton* button) {
    using namespace OrderRowSupport;
    const int tag = button == m_btn1 ? kLeftTag : kRightTag;
    if (tag == kLeftTag && currentStatus() == 0) {
        const QPointer<Mall_orderLastCell> self(this);
        // The cell may be gone, or its order no longer at status 0, by the time the question is
        // answered, so both are checked again.
        confirm(m_presentViewController, QStringLiteral("确认取消此订单?"), kConfirmTitle, [self] {
            if (self && self->currentStatus() == 0) self->cancelledOrder(kLeftTag);
        });
        return;
    }
    report(tag, currentStatus());
}

void Mall_orderLastCell::cancelledOrder(int tag) {
    using namespace OrderRowSupport;
    // The result carries status 0, the one before the cancel. The order list reads the left tag
    // with status 0 as "cancelled" and sets the order to -1 itself.
    postOrderCall(QStringLiteral("ci/order/standard/cancel"), Values::textOrEmpty(m_order, "id"), QString(),
                  m_presentViewController, this, [this, tag] { report(tag, 0); });
}

void Mall_orderLastCell::report(int tag, qint64 status) {
    if (!m_changeResult) return;
    m_changeResult({{QStringLiteral("section"), m_tag},
                    {QStringLiteral("tag"), tag},
                    {QStringLiteral("status"), Numbers::clampToInt(status)}});
}

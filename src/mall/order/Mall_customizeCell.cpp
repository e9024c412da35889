/*
 * Shows one custom order as a reusable list row and lets the user delete it where its status
 * allows. The constructor builds the labels and the button once; setOrderDic stores an order and
 * fills them, leaving the time lines and the button to getOrderStatusWithType, which reads the
 * stored order. A press on the button goes through a question to the request, and success is only
 * reported through the callback: the row does not change itself, so removing it is up to whoever
 * set the callback.
 */
#include "Mall_customizeCell.h"

#include "NSStringStatus.h"
#include "OrderRowSupport.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>
#include <QPushButton>

Mall_customizeCell::Mall_customizeCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    using namespace OrderRowSupport;
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(kRowGap);
    const int w = Screen::width();
    QWidget* content = contentView();
    // The card starts 10 points down and is 177 high, which makes up the 187 of the row; the strip
    // above it shows the background as a gap between rows.
    whiteCard(content, QRect(0, 10, w, 177));
    QLabel* caption = label(content, "orderNumCaption", 13, kDarkText);
    caption->setText(QStringLiteral("订单号:"));
    caption->setGeometry(15, 10, 50, 35);
    m_orderNumLable = label(content, "orderNumLable", 13, kDarkText);
    // The widths keep the two labels apart: 65 + (w - 180) ends at w - 115, just where the status
    // label begins.
    m_orderNumLable->setGeometry(65, 10, w - 180, 35);
    m_orderStatusLable = label(content, "orderStatusLable", 14, QColor::fromRgbF(1, 0.753f, 0),
                               Qt::AlignRight | Qt::AlignVCenter);
    m_orderStatusLable->setGeometry(w - 115, 10, 100, 35);
    m_productImageView = pictureView(content);
    m_productImageView->setObjectName(QStringLiteral("productImageView"));
    m_productImageView->setGeometry(15, 52, 60, 60);
    m_procutNameLable = label(content, "procutNameLable", 14, kDarkText);
    m_procutNameLable->setGeometry(88, 52, w - 110, 20);
    m_firstTimeNameLabel = label(content, "firstTimeNameLabel", 12, kGreyText);
    m_firstTimeNameLabel->setText(QStringLiteral("下单时间:"));
    m_firstTimeNameLabel->setGeometry(88, 78, 62, 16);
    m_creatTimeLable = label(content, "creatTimeLable", 12, kGreyText);
    m_creatTimeLable->setGeometry(150, 78, w - 165, 16);
    m_secondTimeNameLabel = label(content, "secondTimeNameLabel", 12, kGreyText);
    m_secondTimeNameLabel->setGeometry(88, 98, 62, 16);
    m_endTimeLable = label(content, "endTimeLable", 12, kGreyText);
    m_endTimeLable->setGeometry(150, 98, w - 165, 16);
    m_deletedBtn = button(content, "deletedBtn");
    m_deletedBtn->setText(QStringLiteral("删除订单"));
    m_deletedBtn->setGeometry(w - 95, 142, 80, 30);
    outline(m_deletedBtn);
    connect(m_deletedBtn, &QPushButton::clicked, this, &Mall_customizeCell::deletedOrderAction);
}

void Mall_customizeCell::setOrderDic(const QVariantMap& order) {
    using namespace OrderRowSupport;
    // Stored before the status call below, because getOrderStatusWithType takes the times from
    // m_order and would otherwise show those of the row's previous order.
    m_order = order;
    m_orderNumLable->setText(Values::textOrEmpty(order, "orderCode"));
    m_procutNameLable->setText(Values::textOrEmpty(order, "merchantName"));
    loadPicture(m_productImageView, directImageUrl(Values::textOrEmpty(order, "listImg")), kListPlaceholder);
    m_orderStatusLable->setText(
        getOrderStatusWithType(NSStringStatus::statusValue(order.value(QStringLiteral("orderStatus")))));
}

// Besides returning the text, this sets up the views that depend on the status, so it has to run
// again for each order the row is given. The status entry supplies the caption and the name of the
// field that holds the second time.
QString Mall_customizeCell::getOrderStatusWithType(qint64 type) {
    using namespace OrderRowSupport;
    const NSStringStatus::CustomStatus status = NSStringStatus::customStatus(type);
    if (!status.known) {
        // No time line or button of its own: a reused row shows none of its previous order's.
        m_secondTimeNameLabel->hide();
        m_endTimeLable->hide();
        m_deletedBtn->hide();
        return status.text;
    }
    m_creatTimeLable->setText(Values::textOrEmpty(m_order, "rawTime"));
    // Visibility is set both ways, since a reused row may come from an order that hid these
    // labels.
    m_secondTimeNameLabel->setVisible(status.showsSecondTime);
    m_endTimeLable->setVisible(status.showsSecondTime);
    m_secondTimeNameLabel->setText(status.secondTimeCaption);
    // Only a text is shown; a missing or null time (or any other value) gives "".
    const QVariant time = m_order.value(status.secondTimeField);
    m_endTimeLable->setText(time.typeId() == QMetaType::QString ? time.toString() : QStringLiteral(""));
    // Deleting is offered for statuses 3 and 4 only; a row reused for status 1 or 2 loses the
    // button here.
    m_deletedBtn->setVisible(type == 3 || type == 4);
    return status.text;
}

void Mall_customizeCell::deletedOrderAction() {
    using namespace OrderRowSupport;
    // The row may be destroyed while the question is open; the guarded pointer then turns the
    // answer into nothing.
    const QPointer<Mall_customizeCell> self(this);
    confirm(m_presentViewController, QStringLiteral("确认删除此订单？"), kConfirmTitle, [self] {
        if (self) self->deleteOrderRequest();
    });
}

void Mall_customizeCell::deleteOrderRequest() {
    using namespace OrderRowSupport;
    postOrderCall(QStringLiteral("ci/order/delete"), Values::textOrEmpty(m_order, "id"),
                  QStringLiteral("删除成功"), m_presentViewController, this, [this] {
                      // The tag is the only thing in the report that tells which row was deleted,
                      // so it has to match the row's place in the list.
                      if (m_changeResult)
                          m_changeResult({{QStringLiteral("index"), m_tag},
                                          {QStringLiteral("useStatus"), QStringLiteral("deleted")}});
                  });
}

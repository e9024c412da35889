/*
 * Lays out one wallet record as four labels in two lines, with a hairline at the bottom. The
 * constructor creates the widgets without positions; resizeEvent places them whenever the size
 * changes, and setRecord fills the texts from a record map. The hairline has no member, so the
 * constructor and resizeEvent share it through its object name "rowLine", which must stay the same
 * in both places.
 */
#include "PVNewPaymnetDetailCell.h"

#include "WalletLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

namespace {
// The label belongs to the parent passed in. Callers give the horizontal alignment alone; vertical
// centring is added here.
QLabel* makeLabel(QWidget* parent, const char* name, qreal size, const QColor& colour,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setAlignment(alignment | Qt::AlignVCenter);
    // The palette is a copy, so the new colour takes effect once it is set back on the label.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
} // namespace

PVNewPaymnetDetailCell::PVNewPaymnetDetailCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    setSelectionStyle(SelectionStyle::None);
    QWidget* content = contentView();
    const QColor grey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    m_paymentMsgLblOutlet =
        makeLabel(content, "paymentMsgLblOutlet", 14, QColor::fromRgbF(0.2f, 0.2f, 0.2f), Qt::AlignLeft);
    m_paymentMoneyLblOutlet =
        makeLabel(content, "paymentMoneyLblOutlet", 15, WalletLook::amber(), Qt::AlignRight);
    m_paymentYuELblOuglet = makeLabel(content, "paymentYuELblOuglet", 12, grey, Qt::AlignRight);
    m_paymentTimeLblOutlet = makeLabel(content, "paymentTimeLblOutlet", 12, grey, Qt::AlignLeft);
    auto* line = new QWidget(content);
    line->setObjectName(QStringLiteral("rowLine"));
    line->setStyleSheet(QStringLiteral("background: #e5e5e5;"));
}

QString PVNewPaymnetDetailCell::amountText(const QVariantMap& record) {
    // A record without a type does not match "0" and so counts as income: type "0" with a price of
    // 12.5 yuan gives "-" before the amount, any other type "+".
    const bool expense = Foundation::textOf(record.value(QStringLiteral("type"))) == QLatin1String("0");
    return (expense ? QStringLiteral("-") : QStringLiteral("+")) +
           Money::fromYuan(record, "price").yuanText();
}

QString PVNewPaymnetDetailCell::balanceText(const QVariantMap& record) {
    return QStringLiteral("余额：%1").arg(Money::fromYuan(record, "balance").yuanText());
}

void PVNewPaymnetDetailCell::setRecord(const QVariantMap& record) {
    // "event" and "time" as sent; missing or null shows nothing.
    m_paymentMsgLblOutlet->setText(Foundation::textOf(record.value(QStringLiteral("event"))));
    m_paymentMoneyLblOutlet->setText(amountText(record));
    m_paymentYuELblOuglet->setText(balanceText(record));
    m_paymentTimeLblOutlet->setText(Foundation::textOf(record.value(QStringLiteral("time"))));
}

void PVNewPaymnetDetailCell::resizeEvent(QResizeEvent* event) {
    // The base handler runs before the content view is measured below.
    TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int half = h / 2;
    // Multiplying before dividing keeps the integer rounding small. At 375 by 60, half is 30: the
    // message spans x 15 to 225 and the amount 225 to 360, which leaves 15 points at the right.
    m_paymentMsgLblOutlet->setGeometry(15, 6, w * 3 / 5 - 15, half - 4);
    m_paymentTimeLblOutlet->setGeometry(15, half, w * 3 / 5 - 15, half - 6);
    m_paymentMoneyLblOutlet->setGeometry(w * 3 / 5, 6, w * 2 / 5 - 15, half - 4);
    // The balance starts at two fifths, not three, to have room for its prefix. At width 375 it
    // spans 150 to 360 and shares 150 to 225 with the time, so the opposite alignments keep short
    // texts apart.
    m_paymentYuELblOuglet->setGeometry(w * 2 / 5, half, w * 3 / 5 - 15, half - 6);
    if (QWidget* line =
            contentView()->findChild<QWidget*>(QStringLiteral("rowLine"), Qt::FindDirectChildrenOnly))
        line->setGeometry(15, h - 1, w - 15, 1);
}

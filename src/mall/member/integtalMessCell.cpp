/*
 * Shows one points movement as a description above its time, with the amount at the right edge.
 * The labels are built once in the constructor; a new movement replaces their three texts, and a
 * resize moves them.
 */
#include "integtalMessCell.h"

#include "platform/foundation/Values.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

integtalMessCell::integtalMessCell(QWidget* parent)
    : TableViewCell(TableViewCell::Style::Default, kIdentifier, parent) {
    m_integtalDesLable = new QLabel(contentView());
    m_integtalDesLable->setObjectName(QStringLiteral("integtalDesLable"));
    m_integtalDesLable->setFont(Font::systemFontOfSize(14));
    m_integtalTimeLable = new QLabel(contentView());
    m_integtalTimeLable->setObjectName(QStringLiteral("integtalTimeLable"));
    m_integtalTimeLable->setFont(Font::systemFontOfSize(12));
    m_integtalCountLable = new QLabel(contentView());
    m_integtalCountLable->setObjectName(QStringLiteral("integtalCountLable"));
    m_integtalCountLable->setFont(Font::systemFontOfSize(16));
    m_integtalCountLable->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void integtalMessCell::setMovement(const QVariantMap& movement) {
    m_integtalDesLable->setText(Values::text(movement, "rdesc"));
    m_integtalTimeLable->setText(Values::text(movement, "optime"));
    // The two fields are joined without a space, so a "genre" of "+" and an "integral" of "20"
    // read "+20".
    m_integtalCountLable->setText(Values::text(movement, "genre") + Values::text(movement, "integral"));
}

void integtalMessCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // At a width of 375 the two left texts run from 15 to 260, where the amount's box of 100
    // begins, which leaves 15 free at the right.
    const int width = contentView()->width();
    m_integtalDesLable->setGeometry(15, 8, width - 130, 24);
    m_integtalTimeLable->setGeometry(15, 32, width - 130, 20);
    m_integtalCountLable->setGeometry(width - 115, 0, 100, 60);
}

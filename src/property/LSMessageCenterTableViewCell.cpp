/*
 * Builds the message card once in the constructor and refits it in setMessage() each time a row is
 * shown. The text is stacked over the divider and the time, and the card and its bar are then
 * sized from where the time ends. The row height comes from separate static methods, so a table
 * can ask for it without a cell. Both paths measure with the same width and font size and must
 * stay in step, or text and row would no longer fit each other.
 */
#include "LSMessageCenterTableViewCell.h"

#include "PropertyLook.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/RichTextLabel.h"

#include <QLabel>
#include <cmath>

namespace {
constexpr int kCardLeft = 10;
constexpr int kCardTop = 10;
constexpr int kCardWidth = 300;
constexpr int kTextLeft = 25;
constexpr int kTextTop = 14;
constexpr qreal kSingleLine = 18;

// A plain QWidget paints a style sheet background dependably only with WA_StyledBackground set.
// name() gives #rrggbb, so an alpha in the colour would be lost.
void fill(QWidget* widget, const QColor& colour) {
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(QStringLiteral("background: %1;").arg(colour.name()));
}
} // namespace

LSMessageCenterTableViewCell::LSMessageCenterTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, kIdentifier, parent) {
    QWidget* content = contentView();
    // Created before its siblings, so Qt stacks it beneath the bar, the text, the divider and the
    // time.
    m_backView = new QWidget(content);
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setAttribute(Qt::WA_StyledBackground, true);
    // White card, a 0.5-point border of RGB 236/236/236.
    m_backView->setStyleSheet(
        QStringLiteral("#backView { background: white; border: 0.5px solid rgb(236, 236, 236); }"));
    m_labelDefaultColor = new QWidget(content);
    m_labelDefaultColor->setObjectName(QStringLiteral("labelDefaultColor"));
    m_labelContent = new RichTextLabel(content);
    m_labelContent->setObjectName(QStringLiteral("labelContent"));
    m_labelContent->setFontSize(kFontSize);
    m_labelFenG = new QWidget(content);
    fill(m_labelFenG, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    m_labelTime = new QLabel(content);
    m_labelTime->setObjectName(QStringLiteral("labelTime"));
    m_labelTime->setFont(Font::systemFontOfSize(11));
    m_labelTime->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgbF(0.6f, 0.6f, 0.6f).name()));
    m_labelHead = new QLabel(content);
    m_labelHead->hide();
}

QColor LSMessageCenterTableViewCell::barColour(int row) {
    static const QRgb colours[] = {0xFDBB3F, 0x51C890, 0x71B8E6, 0xFF7C8D};
    // The second "+ 4 ... % 4" keeps the index in 0 to 3 for a negative row too: -1 % 4 is -1 in
    // C++, which becomes 3. Row 5 takes index 1, 51C890.
    return QColor(colours[((row % 4) + 4) % 4]);
}

qreal LSMessageCenterTableViewCell::rowHeightFor(qreal h) {
    // The 56 is 10 above the card, 14 to the text, 4 to the divider, 4 to the time, the time's 14
    // and 10 below the card. A height of 40 gives a row of 96.
    return h > kSingleLine ? h + 56 : 65;
}

qreal LSMessageCenterTableViewCell::rowHeightForText(const QString& markup) {
    return rowHeightFor(RichTextLabel::optimumHeight(markup, kTextWidth, kFontSize));
}

QString LSMessageCenterTableViewCell::textOf(const QVariantMap& message) {
    const QString title = Values::textOrEmpty(message, "messageTitle");
    const QString text = Values::textOrEmpty(message, "message");
    return title.isEmpty() ? text : title + QLatin1Char('\n') + text;
}

void LSMessageCenterTableViewCell::setMessage(const QVariantMap& message, int row) {
    const QString markup = textOf(message);
    m_labelContent->setMarkup(markup);
    // Rounded up so that a fractional height does not cut the last line: 30.2 becomes 31. Shorter
    // texts still get 18.
    const int textHeight =
        int(std::ceil(qMax(kSingleLine, RichTextLabel::optimumHeight(markup, kTextWidth, kFontSize))));
    m_labelContent->setGeometry(kTextLeft, kTextTop, int(kTextWidth), textHeight);
    // The card ends 10 points above the row's end: the text, 4 points, the divider, 3 points, the
    // time.
    const int dividerTop = m_labelContent->geometry().bottom() + 1 + 4;
    // QRect::bottom() is top + height - 1, hence the + 1 in the divider's top: a text 40 high from
    // 14 puts the divider at 58 and the time at 62.
    m_labelFenG->setGeometry(kTextLeft, dividerTop, int(kTextWidth), 1);
    m_labelTime->setGeometry(kTextLeft, dividerTop + 4, int(kTextWidth), 14);
    m_labelTime->setText(Values::textOrEmpty(message, "rawAddTime"));
    const int cardHeight = m_labelTime->y() + m_labelTime->height();
    m_backView->setGeometry(kCardLeft, kCardTop, kCardWidth, cardHeight);
    m_labelDefaultColor->setGeometry(8, kCardTop, 3, m_backView->height());
    // Coloured on every fill, since a reused cell still has the bar of its former row.
    fill(m_labelDefaultColor, barColour(row));
}

void LSMessageCenterTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    setBackgroundColor(QColor(240, 239, 245));
    m_labelHead->setStyleSheet(QStringLiteral("border-radius: 7px; background: rgba(0, 0, 0, 178);"));
}

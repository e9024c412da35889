/*
 * Draws a row of three equal filter buttons with a short underline, and keeps track of the one
 * chosen. A click only emits tapped; colours, underline and chosen button change when the owner
 * answers with choose, so the owner can decide first. The underline's place is derived from the
 * geometry of a button, both when it is animated and when it is set at once.
 */
#include "OrderFilterBar.h"

#include "mall/member/MallPageSupport.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QPushButton>
#include <iterator>

namespace {
const QColor kFilterTitle = QColor::fromRgbF(0.188f, 0.125f, 0.11f);
const QColor kChosenTitle = QColor::fromRgbF(1, 0.753f, 0);
const char* const kFilterTitles[] = {"全部", "进行中", "已完成"};
// The underline's centre line.
constexpr int kUnderlineY = 36;
} // namespace

OrderFilterBar::OrderFilterBar(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("background: white;"));
    setGeometry(0, 0, Screen::width(), kHeight);
    // Whole-number division: a screen 375 wide gives buttons of 125, while 320 gives 106 and
    // leaves 2 points free at the right.
    const int width = Screen::width() / int(std::size(kFilterTitles));
    for (int index = 0; index < int(std::size(kFilterTitles)); ++index) {
        auto* button = new QPushButton(QString::fromUtf8(kFilterTitles[index]), this);
        const int tag = kFirstTag + index;
        button->setObjectName(QStringLiteral("filterButton%1").arg(tag));
        Tag::set(button, tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(14));
        // The buttons end at 35, which leaves the last two points of the bar to the underline, 2
        // high and centred on 36.
        button->setGeometry(index * width, 0, width, kHeight - 2);
        MallPageSupport::setTitleColour(button, kFilterTitle);
        connect(button, &QPushButton::clicked, this, [this, button] { Q_EMIT tapped(button); });
        m_buttons.append(button);
    }
    m_underline = new QWidget(this);
    m_underline->setObjectName(QStringLiteral("smbleLable"));
    m_underline->setAttribute(Qt::WA_StyledBackground, true);
    m_underline->setStyleSheet(QStringLiteral("background: %1;").arg(kChosenTitle.name()));
    m_underline->resize(50, 2);
    // Comes last because it needs the buttons' geometry and the underline's final size.
    placeUnderline();
}

bool OrderFilterBar::choose(QPushButton* button) {
    // At first m_chosen is null, so choosing 进行中 then still counts as a change, although the
    // underline already sits there.
    if (!button || button == m_chosen) return false;
    for (QPushButton* filter : std::as_const(m_buttons))
        MallPageSupport::setTitleColour(filter, kFilterTitle);
    MallPageSupport::setTitleColour(button, kChosenTitle);
    m_chosen = button;
    Animation::animate(kUnderlineDuration,
                       {Animation::center(m_underline, QPoint(button->geometry().center().x(), kUnderlineY))},
                       {}, {.context = this});
    return true;
}

void OrderFilterBar::placeUnderline() {
    // With buttons 125 wide, button 1 spans 125 to 249 and its centre is 187.
    QPushButton* under = m_chosen ? m_chosen.data() : button(1);
    if (!m_underline || !under) return;
    Animation::setCenter(m_underline, QPoint(under->geometry().center().x(), kUnderlineY));
}

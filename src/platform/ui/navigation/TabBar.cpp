/*
 * Paints a light strip with a thin line on top and keeps a row of checkable buttons across it. A
 * click is only reported through buttonClicked; which button looks checked follows m_selected, set
 * by the owner. New titles rename the buttons in place or rebuild the row, and a rebuild applies
 * selection and layout again.
 */
#include "platform/ui/navigation/TabBar.h"

#include <QPainter>

TabBar::TabBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TabBar"));
}

void TabBar::setTitles(const QStringList& titles) {
    if (titles.size() == m_buttons.size()) {
        for (int i = 0; i < titles.size(); ++i)
            m_buttons.at(i)->setText(titles.at(i));
        return;
    }
    // Later: this may run inside one of the buttons' own click.
    for (QPushButton* button : std::as_const(m_buttons)) {
        // Deletion waits for the event loop, so the old button is hidden now or it would show
        // among the new ones.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles.at(i), this);
        button->setObjectName(QStringLiteral("TabBarButton") + QString::number(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; color: #929292; }"
                           "QPushButton:checked { color: #007aff; }"));
        QFont font = button->font();
        font.setPixelSize(10);
        button->setFont(font);
        // A checkable button has already toggled itself when clicked arrives, so the stored
        // selection is put back before the click is reported.
        connect(button, &QPushButton::clicked, this, [this, i] {
            // The checked look follows the controller's selection, not the click.
            setSelectedIndex(m_selected);
            Q_EMIT buttonClicked(i);
        });
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons.append(button);
    }
    setSelectedIndex(m_selected);
    layoutButtons();
}

QStringList TabBar::titles() const {
    QStringList result;
    for (const QPushButton* button : m_buttons)
        result << button->text();
    return result;
}

// An index outside the row, such as -1, leaves the buttons unchecked; it is still remembered for
// the next rebuild.
void TabBar::setSelectedIndex(int index) {
    m_selected = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setChecked(i == index);
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(247, 247, 247));
    painter.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 60));
}

void TabBar::layoutButtons() {
    if (m_buttons.isEmpty()) return;
    const int count = int(m_buttons.size());
    for (int i = 0; i < count; ++i) {
        // Both edges are computed from the full width, so rounding leaves no gap: 320 wide with 3
        // buttons gives edges 0, 106, 213 and 320.
        const int x0 = width() * i / count;
        const int x1 = width() * (i + 1) / count;
        m_buttons.at(i)->setGeometry(x0, 0, x1 - x0, height());
    }
}

/*
 * Keeps a label beside the button, as a sibling on the same parent, in step with the button.
 * Value, offset and the button's own events all lead to placeBadge(), which recomputes parent,
 * geometry, visibility and stacking from the current state.
 */
#include "platform/ui/views/BadgeButton.h"

#include "platform/ui/views/Font.h"

#include <QEvent>
#include <QLabel>

QLabel* BadgeButton::makeBadgeLabel(QWidget* parent) {
    auto* badge = new QLabel(parent);
    // The style sheet below selects the label by this name; under another name it would lose its
    // look.
    badge->setObjectName(QStringLiteral("badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFont(Font::systemFontOfSize(10));
    badge->setStyleSheet(QStringLiteral("QLabel#badge { background: rgb(240, 60, 50); color: white;"
                                        " border-radius: 8px; padding: 0 4px; }"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->hide();
    return badge;
}

BadgeButton::BadgeButton(QWidget* parent)
    : QPushButton(parent)
    , m_badge(makeBadgeLabel()) {
    placeBadge();
}

// The badge lives on the parent, which may outlive the button.
BadgeButton::~BadgeButton() {
    // The parent may have deleted the label already; the QPointer is then null and the delete does
    // nothing.
    delete m_badge;
}

bool BadgeButton::showsBadge() const {
    return !m_badgeValue.isEmpty() && m_badgeValue != QLatin1String("0");
}

void BadgeButton::setBadgeValue(const QString& value) {
    m_badgeValue = value;
    m_badge->setText(value);
    placeBadge();
}

void BadgeButton::setBadgeOffset(const QPoint& offset) {
    m_badgeOffset = offset;
    placeBadge();
}

bool BadgeButton::event(QEvent* event) {
    // The button handles the event first, so placeBadge() works from the result.
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
        placeBadge();
        break;
    default:
        break;
    }
    return handled;
}

void BadgeButton::placeBadge() {
    if (!m_badge) return;
    QWidget* host = parentWidget();
    // Changing the parent hides a widget, so this comes before the visibility is set below.
    if (m_badge->parentWidget() != host) {
        m_badge->setParent(host);
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // At least as wide as high, so a single digit sits in a circle: the corner radius of 8 is half
    // of 16.
    const int width = qMax(kBadgeHeight, m_badge->sizeHint().width());
    m_badge->setGeometry(QRect(pos() + m_badgeOffset, QSize(width, kBadgeHeight)));
    // isHidden() asks about the button itself, not its ancestors, so the badge is ready before the
    // host is on screen.
    m_badge->setVisible(host && showsBadge() && !isHidden());
    if (m_badge->isVisibleTo(host)) m_badge->raise();
}

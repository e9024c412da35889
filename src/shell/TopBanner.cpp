/*
 * Keeps one reusable banner per window. showText finds or makes it and present starts the stay
 * timer; when that runs out, slideUp moves the banner away and marks it gone. m_down and
 * m_slidesUp let a new text call back a banner that is already leaving.
 */
#include "TopBanner.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
const QString kObjectName = QStringLiteral("topBanner");

QRect frameAt(int y) {
    return {0, y, Screen::width(), TopBanner::kHeight};
}
} // namespace

TopBanner::TopBanner(Window* window) {
    setObjectName(kObjectName);
    setGeometry(frameAt(-kHeight));
    Animation::setBackgroundColor(this, QColor::fromRgbF(1.0, 192.0 / 255.0, 0.0, 1.0));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("topBannerLabel"));
    m_label->setTextFormat(Qt::PlainText); // a push message's text, shown as it is
    m_label->setGeometry(0, 0, Screen::width(), kHeight);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(Font::systemFontOfSize(12));
    m_label->setStyleSheet(
        QStringLiteral("QLabel { color: white; background-color: rgba(52, 52, 52, 255); }"));
    m_stay = Timer::scheduledTimer(kStay, false, this, [this] { slideUp(); });
    // The timer is created here but held until present starts it with the first text.
    m_stay->stop();
    window->addOverlay(this);
}

TopBanner* TopBanner::showText(Window* window, const QString& text) {
    if (!window) return nullptr;
    TopBanner* banner = of(window);
    if (!banner) banner = new TopBanner(window);
    banner->present(text);
    return banner;
}

TopBanner* TopBanner::of(const Window* window) {
    if (!window) return nullptr;
    // A banner that has finished stays a child of the window until its deferred deletion, so
    // m_gone keeps it from being reused.
    for (TopBanner* banner : window->findChildren<TopBanner*>(kObjectName, Qt::FindDirectChildrenOnly))
        if (!banner->m_gone) return banner;
    return nullptr;
}

QString TopBanner::text() const {
    return m_label->text();
}

void TopBanner::present(const QString& text) {
    m_label->setText(text);
    // Starting a running timer begins its interval anew, so each text gets the full stay even when
    // the banner is already down and needs no animation.
    m_stay->start();
    if (m_down) return;
    m_down = true;
    Animation::animate(kSlideIn, {Animation::frame(this, frameAt(0))});
}

void TopBanner::slideUp() {
    m_down = false;
    const int slide = ++m_slidesUp;
    const QPointer<TopBanner> self(this);
    Animation::animate(kSlideOut, {Animation::frame(this, frameAt(-kHeight))}, [self, slide] {
        // Only the latest slide up may end the banner. Say slide 1 starts, a text brings the
        // banner back, and slide 2 starts 2 seconds later: a completion of slide 1 arriving then
        // finds m_down false again, but 1 differs from 2, so it does nothing.
        if (!self || self->m_down || slide != self->m_slidesUp) return;
        self->m_gone = true;
        self->hide();
        self->deleteLater();
    });
}

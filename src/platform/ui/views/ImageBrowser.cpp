/*
 * Opens a full-screen picture viewer from one static call. show() builds the black widget and its
 * paging strip, moves the caller's labels into the strip and sets the starting offset, then wires
 * the strip's two ways out: a finished swipe reaches the delegate through settled(), and a tap
 * reaches dismiss(). The page is never stored; currentIndex() works it out from the strip's
 * offset.
 */
#include "platform/ui/views/ImageBrowser.h"

#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Window.h"

#include <QLabel>

ImageBrowser::ImageBrowser(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("imageBrowser"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#imageBrowser { background: black; }"));
}

ImageBrowser* ImageBrowser::show(const QList<QLabel*>& imageViews, int startIndex,
                                 ImageBrowserDelegate* delegate) {
    Window* window = Window::keyWindow();
    auto* browser = new ImageBrowser(window);
    browser->m_delegate = delegate;
    if (window)
        browser->setGeometry(window->rect());
    else
        browser->resize(375, 667);
    auto* strip = new ScrollView(browser);
    strip->setObjectName(QStringLiteral("imageBrowserStrip"));
    strip->setGeometry(browser->rect());
    strip->setPagingEnabled(true);
    strip->setBounces(false);
    strip->setShowsHorizontalScrollIndicator(false);
    strip->setShowsVerticalScrollIndicator(false);
    browser->m_strip = strip;
    const int width = browser->width();
    for (QLabel* view : imageViews) {
        // A null entry is left out of m_imageViews, so it adds no page to the content width.
        if (!view) continue;
        // The pictures sit in the middle of the screen's height.
        QRect frame = view->geometry();
        frame.moveTop((browser->height() - frame.height()) / 2);
        // setParent() hides the label and moves it to the parent's origin, so the frame is read
        // before and set again after, and show() is needed.
        view->setParent(strip->contentView());
        view->setGeometry(frame);
        view->show();
        browser->m_imageViews << view;
    }
    strip->setContentSize(QSizeF(qreal(width) * browser->m_imageViews.size(), browser->height()));
    // With no pictures this is 0, which keeps the qBound range valid. With three pictures 375
    // wide, a startIndex of 5 becomes 2 and the offset 750.
    const int last = qMax(0, int(browser->m_imageViews.size()) - 1);
    strip->setContentOffset(QPointF(qreal(width) * qBound(0, startIndex, last), 0));
    connect(strip, &ScrollView::didEndDecelerating, browser, &ImageBrowser::settled);
    new TapGestureRecognizer(strip, [browser](GestureRecognizer*) { browser->dismiss(); });
    if (window) window->addOverlay(browser);
    // Qualified because the static show() hides the inherited one.
    browser->QWidget::show();
    browser->raise();
    // The pictures cover what was under the finger.
    ActivationGuard::screenChanged();
    return browser;
}

int ImageBrowser::currentIndex() const {
    if (!m_strip || m_strip->width() <= 0) return 0;
    return int(m_strip->contentOffset().x() / m_strip->width());
}

void ImageBrowser::settled() {
    if (ImageBrowserDelegate* delegate = m_delegate.get())
        delegate->renovateContent(m_strip->contentOffset().x(), m_strip->contentOffset().y());
}

void ImageBrowser::dismiss() {
    // A tap calls this from the strip's own recognizer, and the strip is a child of the viewer. It
    // is hidden at once but deleted only from the event loop, after that callback has returned.
    hide();
    deleteLater();
}

/*
 * A fixed-size white window that keeps one root widget beneath a list of overlays. Changes of
 * root, overlay or child widget lead to raiseOverlays(), where list order becomes stacking order.
 * keyWindow() gives the window last constructed or made key.
 */
#include "Window.h"

#include "Screen.h"

#include <QChildEvent>

namespace {
QPointer<Window>& current() {
    // Turns null when that window is destroyed.
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(Screen::size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    current() = this;
}

Window::~Window() = default;

Window* Window::keyWindow() {
    return current();
}

void Window::makeKeyAndVisible() {
    current() = this;
    show();
}

void Window::setRootWidget(QWidget* root) {
    if (m_root == root) return;
    // Deferred deletion lets a root be replaced from its own slot.
    if (m_root) m_root->deleteLater();
    m_root = root;
    if (m_root) {
        m_root->setParent(this);
        m_root->setGeometry(rect());
        m_root->show();
        m_root->lower();
    }
    raiseOverlays();
}

void Window::addOverlay(QWidget* overlay) {
    if (!overlay) return;
    overlay->setParent(this);
    // Adding an overlay again moves it to the top: A, B becomes B, A.
    m_overlays.removeAll(overlay);
    m_overlays.append(overlay);
    overlay->show();
    raiseOverlays();
}

QList<QWidget*> Window::overlays() const {
    QList<QWidget*> live;
    for (const QPointer<QWidget>& o : m_overlays)
        if (o) live.append(o);
    return live;
}

void Window::raiseOverlays() {
    // Destroyed overlays have become null and must go before the loop dereferences them.
    m_overlays.removeAll(nullptr);
    for (const QPointer<QWidget>& o : m_overlays)
        o->raise();
}

// The raise is queued because the child may still be under construction here.
void Window::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // A new child (a page's view added by code) goes on top; keep the overlays above it.
    if (event->added() && event->child()->isWidgetType())
        QMetaObject::invokeMethod(this, &Window::raiseOverlays, Qt::QueuedConnection);
}

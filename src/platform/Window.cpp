#include "Window.h"

#include <QPointer>

namespace {
QPointer<Window>& current() {
    static QPointer<Window> window;
    return window;
}
} // namespace

Window::Window(QWidget* parent)
    : QWidget(parent) {
    setFixedSize(375, 667);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    current() = this;
}

Window* Window::keyWindow() {
    return current();
}

void Window::setRootWidget(QWidget* root) {
    if (m_root == root) return;
    if (m_root) m_root->deleteLater();
    m_root = root;
    if (m_root) {
        m_root->setParent(this);
        m_root->setGeometry(rect());
        m_root->show();
    }
}

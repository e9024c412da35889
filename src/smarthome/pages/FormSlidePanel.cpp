#include "FormSlidePanel.h"

#include "platform/ui/animation/Animation.h"

#include <QPushButton>
#include <QWidget>

FormSlidePanel::FormSlidePanel(QWidget* page, const char* name, const char* cancelName, int contentHeight,
                               int cancelHeight)
    : QObject(page)
    , m_page(page)
    , m_contentHeight(contentHeight)
    , m_cancelHeight(cancelHeight) {
    m_view = new QWidget(page);
    m_view->setObjectName(QLatin1String(name));
    m_cancel = new QPushButton(QStringLiteral("取消"), m_view);
    m_cancel->setObjectName(QLatin1String(cancelName));
    m_cancel->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52); background-color: white;"));
    connect(m_cancel, &QPushButton::clicked, this, &FormSlidePanel::cancelTapped);
}

QRect FormSlidePanel::frameAt(int location) const {
    const int height = m_contentHeight + m_cancelHeight;
    return {0, m_page->height() - height - location, m_page->width(), height};
}

void FormSlidePanel::slide(int location, bool animated) {
    m_location = location;
    // A panel on its way away takes no taps: the second tap of a double tap on its 取消 would
    // land on what it offers, moving down under the finger.
    m_view->setEnabled(location == kShown);
    if (animated)
        Animation::animate(kSlide, {Animation::frame(m_view, frameAt(location))});
    else
        m_view->setGeometry(frameAt(location));
}

void FormSlidePanel::layout(QWidget* content) {
    const int width = m_page->width();
    m_view->setGeometry(frameAt(m_location));
    content->setGeometry(0, 0, width, m_contentHeight);
    m_cancel->setGeometry(0, m_contentHeight, width, m_cancelHeight);
    m_view->raise();
}

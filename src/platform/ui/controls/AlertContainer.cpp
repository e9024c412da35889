/*
 * Puts a caller's content view, with an optional row of equally wide buttons under it, into a box
 * and presents that box as a pop-up page over another page. The setters only record what to show;
 * show() builds the widgets, and m_page then marks the container as up until close() clears it. A
 * click goes to the button handler alone, so taking the container away is left to that handler or
 * the owner.
 */
#include "platform/ui/controls/AlertContainer.h"

#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPushButton>
#include <QWidget>

AlertContainer::AlertContainer(ViewController* over, QObject* parent)
    : QObject(parent)
    , m_over(over) {}

AlertContainer::~AlertContainer() = default;

void AlertContainer::setContainerView(QWidget* content) {
    m_content = content;
}

void AlertContainer::show() {
    if (!m_over || !m_content || m_page) return;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("AlertContainer"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#AlertContainer { background: white; border-radius: 7px; }"));
    const QSize contentSize = m_content->size().isEmpty() ? m_content->sizeHint() : m_content->size();
    m_content->setParent(box);
    m_content->setGeometry(QRect(QPoint(0, 0), contentSize));
    const int count = int(m_buttonTitles.size());
    const int buttonsHeight = count > 0 ? kButtonHeight : 0;
    for (int index = 0; index < count; ++index) {
        auto* button = new QPushButton(m_buttonTitles.at(index), box);
        button->setObjectName(QStringLiteral("AlertContainerButton"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        const int width = contentSize.width() / count;
        button->setGeometry(index * width, contentSize.height(), width, kButtonHeight);
        // m_handler is read at the click, so a handler set after show() still works.
        connect(button, &QPushButton::clicked, this, [this, index] {
            if (m_handler) m_handler(this, index);
        });
    }
    box->resize(contentSize.width(), contentSize.height() + buttonsHeight);

    auto* page = new ViewController(m_over);
    page->setView(box);
    m_page = page;
    PopupPresenter::Options options;
    options.dismissOnTapOutside = false;
    PopupPresenter::presentPopupViewController(m_over, page, options);
}

void AlertContainer::close() {
    if (!m_over || !m_page) return;
    ViewController* page = m_page;
    // Cleared before the dismissal starts, so a second close() returns at once and isShown() is
    // already false during the fade.
    m_page = nullptr;
    const QList<ViewController*> shown = PopupPresenter::popupViewControllers(m_over);
    // The dismissal names only m_over, not the page to remove, so it is used only when this page
    // is the topmost pop-up; with another above it, the page is deleted directly.
    if (!shown.isEmpty() && shown.last() == page) {
        PopupPresenter::dismissPopupViewController(m_over, true, [page = QPointer<ViewController>(page)] {
            if (page) page->deleteLater();
        });
    } else {
        page->deleteLater();
    }
}

bool AlertContainer::isShown() const {
    return m_over && m_page && PopupPresenter::popupViewControllers(m_over).contains(m_page.data());
}

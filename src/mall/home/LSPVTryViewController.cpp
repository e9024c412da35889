#include "LSPVTryViewController.h"

#include "LSAdViewController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"

#include <QEvent>

LSPVTryViewController::LSPVTryViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void LSPVTryViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->installEventFilter(this);
    showNotice();
}

bool LSPVTryViewController::eventFilter(QObject* watched, QEvent* event) {
    // After every layout of the page (a new size): the notice again, to the screen's size.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) showNotice();
    return PVBaseViewController::eventFilter(watched, event);
}

void LSPVTryViewController::showNotice() {
    // Status 0: the no-data picture; no button title, so no reload button.
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), 0, kNotice, QString());
}

void LSPVTryViewController::zhuanPanAction(QAbstractButton* sender) {
    Q_UNUSED(sender);
    NavigationController* navigation = navigationController();
    if (m_stringUrl.isEmpty() || !navigation) return;
    auto* page = new LSAdViewController;
    page->setAdvertiseUrl(m_stringUrl);
    page->setTitle(m_stringTitleName);
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
}

void LSPVTryViewController::shakeAction(QAbstractButton* sender) {
    Q_UNUSED(sender);
}

#include "PVBaseViewController.h"

#include "BasePageSupport.h"
#include "PVAppDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "ui/LoadFailView.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

PVBaseViewController::PVBaseViewController(QObject* parent)
    : ViewController(parent) {
    // The drag back goes the way the back button goes: through back(), which pages replace.
    setBackAction([this] { back(nullptr); });
}

PVBaseViewController::~PVBaseViewController() {
    delete m_loadFaildView.data(); // also when a page took it off its view
}

void PVBaseViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);

    setBackBarButton(QSize(9, 18));

    view()->installEventFilter(this);
}

void PVBaseViewController::setBackBarButton(const QSize& size) {
    auto* backButton = new QPushButton;
    backButton->setObjectName(QStringLiteral("backBarBtn"));
    Tag::set(backButton, kBackButtonTag);
    backButton->setGeometry(QRect(QPoint(0, 0), size));
    backButton->setFixedSize(size);
    backButton->setFlat(true);
    backButton->setFocusPolicy(Qt::NoFocus);
    backButton->setIcon(QIcon(Image::named(QStringLiteral("backBarBtn"))));
    backButton->setIconSize(size);
    backButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    connect(backButton, &QPushButton::clicked, this, [this, backButton] { back(backButton); });
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(backButton));
}

void PVBaseViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The busy indicator goes with the page it was shown over: a page covered by one it opened
    // (pushed over it, or presented from it), or lying in one that is (the user-centre drawer of a
    // tab's root), leaves the indicator to that page, which may have shown it while it loaded; and
    // a page that goes takes down no indicator shown over another page (a tab coming in).
    if (!isCoveredByOpenedPage()) ProgressHUD::dismissShownOver(this);
}

bool PVBaseViewController::isCoveredByOpenedPage() const {
    for (const ViewController* page = this; page; page = page->parentViewController()) {
        if (page->presentedViewController()) return true;
        const NavigationController* nav = page->navigationController();
        if (nav && nav->viewControllers().contains(const_cast<ViewController*>(page)) &&
            nav->topViewController() != page)
            return true;
    }
    return false;
}

bool PVBaseViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) touchesBegan();
    return ViewController::eventFilter(watched, event);
}

void PVBaseViewController::touchesBegan() {
    QWidget* focus = QApplication::focusWidget();
    Window* window = Window::keyWindow();
    if (focus && window && window->isAncestorOf(focus)) focus->clearFocus();
}

void PVBaseViewController::back(QAbstractButton*) {
    ProgressHUD::dismiss(this);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PVBaseViewController::toShopCar(QAbstractButton*) {}

void PVBaseViewController::addloadfaildViewWithYPoint(double y, double x, double width, double height,
                                                      int status, const QString& tips,
                                                      const QString& buttonTitle) {
    QPointer<PVBaseViewController> self(this);
    BasePageSupport::showLoadFailView(this, m_loadFaildView, BasePageSupport::frameOf(x, y, width, height),
                                      status, tips, buttonTitle, [self](QAbstractButton* sender) {
                                          if (self) self->reloadData(sender);
                                      });
}

void PVBaseViewController::addloadfaildViewWithYPoint(double y, double width, double height, int status,
                                                      const QString& tips, const QString& buttonTitle) {
    addloadfaildViewWithYPoint(y, 0, width, height, status, tips, buttonTitle);
}

void PVBaseViewController::addloadfaildViewWithYPoint(double y, double width, double height, int status,
                                                      const QString& tips) {
    addloadfaildViewWithYPoint(y, 0, width, height, status, tips, BasePageSupport::kDefaultReloadTitle);
}

void PVBaseViewController::reloadData(QAbstractButton*) {
    Log::write(QStringLiteral("super reloadData"));
}

bool PVBaseViewController::isGoToLoginVC() {
    return BasePageSupport::isGoToLoginVC(this);
}

PVAppDelegate* PVBaseViewController::getAppDelegate() const {
    return PVAppDelegate::shared();
}

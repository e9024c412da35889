/*
 * Builds navigation bar buttons and ties their actions to a page. A button starts as a flat
 * QPushButton from barButton(), gets its action through onTap(), and is wrapped in a bar item on
 * the page's navigation item. The back button calls the page's navigateBack(), while the way back
 * itself is stored on the page as its back action. The right-hand buttons depend on the login flag
 * as it stands when they are put up, so a page must ask for them again after a login or logout.
 */
#include "PopCancel.h"

#include "SharedScenes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "store/UserDefaultsKeys.h"

#include <QPointer>
#include <QPushButton>

namespace {
const QString kBackImage = QStringLiteral("backBarBtn");
const QString kCartImage = QStringLiteral("cartWhite");
const QString kLoginTitle = QStringLiteral("登录");
constexpr double kRightTitleSize = 16;
const QString kPlainButton = QStringLiteral("border: none; padding: 0; background: transparent;");

bool isLoggedIn() {
    return UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
}

QPushButton* barButton(const QString& objectName, const QSize& size) {
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setFixedSize(size);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(kPlainButton));
    return button;
}

void setImage(QPushButton* button, const QString& name) {
    const QPixmap picture = Image::named(name);
    button->setIcon(QIcon(picture));
    // The size is in device-independent pixels: a 40 × 40 pixmap with a pixel ratio of 2 gives a
    // 20 × 20 icon, where the raw pixel size would ask for twice that.
    button->setIconSize(picture.deviceIndependentSize().toSize());
}

// Right-hand buttons: the system font 16, the title at the right.
QPushButton* rightButton(const QString& objectName, const QSize& size) {
    QPushButton* button = barButton(objectName, size);
    button->setFont(Font::systemFontOfSize(kRightTitleSize));
    // setStyleSheet() replaces the sheet that barButton() set instead of adding to it, so the
    // plain rules are repeated here.
    button->setStyleSheet(
        QStringLiteral("QPushButton { %1 color: white; text-align: right; }").arg(kPlainButton));
    return button;
}

// The button's tap runs `action` while the page lives.
void onTap(QPushButton* button, ViewController* page, std::function<void(ViewController*)> action) {
    // The page is the connection's context object, so Qt drops the connection when the page is
    // destroyed; the lambda itself holds the page only weakly.
    QObject::connect(button, &QPushButton::clicked, page, [guard = QPointer<ViewController>(page), action] {
        if (guard) action(guard);
    });
}
} // namespace

void PopCancel::initPopToViewcontroller(ViewController* page, bool toRoot, std::function<void()> popover) {
    QPushButton* back = barButton(QStringLiteral("backBarBtn"), QSize(44, 20));
    setImage(back, kBackImage);
    // The button's way is the page's way back: the drag back takes it too.
    QPointer<ViewController> guard(page);
    // The page keeps this action, so it captures the page through the weak guard and does not
    // extend its life. When toRoot is true, a popover that was also passed is not called.
    page->setBackAction([guard, toRoot, popover] {
        if (!guard) return;
        if (toRoot)
            popToRootControllered(guard);
        else if (popover)
            popover();
        else
            popoverControllered(guard);
    });
    onTap(back, page, [](ViewController* p) { p->navigateBack(); });
    page->navigationItem()->setLeftBarButtonItems(
        {BarButtonItem::fixedSpace(kBackSpace), BarButtonItem::withCustomView(back)});
}

void PopCancel::popoverControllered(ViewController* page, QObject*) {
    // A page that is in no navigation controller has no stack to pop, and the call does nothing.
    if (NavigationController* nav = page->navigationController()) nav->popViewControllerAnimated(true);
}

void PopCancel::popToRootControllered(ViewController* page, QObject*) {
    if (NavigationController* nav = page->navigationController()) nav->popToRootViewControllerAnimated(true);
}

void PopCancel::showLoginOrUserName(ViewController* page) {
    if (isLoggedIn()) {
        // Removes a login button that an earlier call put up before the user logged in.
        page->navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    QPushButton* button = rightButton(QStringLiteral("loginBarBtn"), QSize(40, 40));
    Tag::set(button, kLoginButtonTag);
    button->setText(kLoginTitle);
    onTap(button, page, [](ViewController* p) { login(p); });
    page->navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(button));
}

void PopCancel::showLoginOrCart(ViewController* page, std::function<void()> pushToCart) {
    QPushButton* button = rightButton(QStringLiteral("cartBarBtn"), QSize(20, 40));
    setImage(button, kCartImage);
    // The flag is read here and not at the tap: a button put up while logged out keeps opening the
    // login pages until this method runs again.
    if (isLoggedIn())
        onTap(button, page, [pushToCart](ViewController* p) {
            // Calling an empty std::function would throw, hence the test. The captured pushToCart
            // hides the static method of the same name, so the fallback has to name it with its
            // class.
            if (pushToCart)
                pushToCart();
            else
                PopCancel::pushToCart(p);
        });
    else
        onTap(button, page, [](ViewController* p) { login(p); });
    page->navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(button));
}

void PopCancel::pushToCart(ViewController*, QObject*) {}

void PopCancel::login(ViewController* page) {
    ViewController* loginPages = Storyboard::instantiate(SharedScenes::kLoginNavi);
    // Without login pages the current page stays as it is, and the log line is the only sign.
    if (loginPages)
        page->presentViewController(loginPages, true);
    else
        Log::write(QStringLiteral("no login pages to show"));
}

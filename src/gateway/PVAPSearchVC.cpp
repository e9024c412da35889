/*
 * Shows two buttons, one leading on to the gateway's settings login and one going back. loadView()
 * creates the buttons and viewDidLoad() connects them, so the view has to be built first. Both
 * taps look up the navigation controller when they happen, and without one they change nothing.
 */
#include "PVAPSearchVC.h"

#include "GatewayPageParts.h"
#include "SmartHomeLinkScenes.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"

#include <QPushButton>

PVAPSearchVC::PVAPSearchVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVAPSearchVC::~PVAPSearchVC() = default;

void PVAPSearchVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, GatewayPageParts::kPageColor);
    m_searchBtn =
        GatewayPageParts::addMainButton(view, 40, QStringLiteral("搜索网关"), QStringLiteral("searchBtn"));
    m_cancelBtn =
        GatewayPageParts::addMainButton(view, 100, QStringLiteral("取消"), QStringLiteral("cancelBtn"));
    setView(view);
}

void PVAPSearchVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("无线家庭网关设置"));
    setBackBarButton(QSize(11, 20));
    // The page is the connection's context object, so the lambda is no longer called once the page
    // is destroyed.
    connect(m_searchBtn, &QPushButton::clicked, this, [this] { searchBtnListern(m_searchBtn); });
    connect(m_cancelBtn, &QPushButton::clicked, this, [this] { cancelBtnListern(m_cancelBtn); });
}

void PVAPSearchVC::cancelBtnListern(QAbstractButton*) {
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PVAPSearchVC::searchBtnListern(QAbstractButton*) {
    ViewController* login = Storyboard::instantiate(SmartHomeLinkScenes::kApSetting);
    // The new page belongs to nobody until it is pushed, so without a navigation controller it is
    // deleted here.
    if (login && navigationController())
        navigationController()->pushViewController(login, true);
    else
        delete login;
}

/*
 * Builds a static page that explains the camera's light signals and closes from a single button.
 * loadView creates the text and the button, viewDidLoad then adds the title and the button's
 * styling, and a click goes through sureBtnListern to the navigation controller.
 */
#include "PVNewCamaraHelpVC.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

#include <QLabel>

PVNewCamaraHelpVC::PVNewCamaraHelpVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamaraHelpVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    auto* states = new QLabel(QStringLiteral("红灯常亮：摄像头正在启动\n\n"
                                             "蓝灯闪烁：等待配置网络，可以开始添加\n\n"
                                             "蓝灯常亮：正在连接无线网络\n\n"
                                             "绿灯常亮：已连接网络，工作正常\n\n"
                                             "红灯闪烁：连接失败，请长按复位键5秒后重新添加"),
                              view());
    states->setObjectName(QStringLiteral("ledStatesLabel"));
    states->setWordWrap(true);
    // The text box ends at y 280, 20 above the button at 300, so a longer text needs both
    // rectangles changed.
    states->setGeometry(20, 20, width - 40, 260);
    states->setStyleSheet(QStringLiteral("color: rgb(52, 52, 52);"));
    m_sureBtnOutlet = new QPushButton(QStringLiteral("我知道了"), view());
    m_sureBtnOutlet->setObjectName(QStringLiteral("sureBtnOutlet"));
    m_sureBtnOutlet->setStyleSheet(
        QStringLiteral("color: white; background-color: rgb(240, 131, 51); border: none;"));
    m_sureBtnOutlet->setGeometry(20, 300, width - 40, 40);
    connect(m_sureBtnOutlet, &QPushButton::clicked, this, [this] { sureBtnListern(m_sureBtnOutlet); });
}

void PVNewCamaraHelpVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("LED指示灯状态说明"));
    Bootstrap::addDefaultStyleWithHighlighted(m_sureBtnOutlet, true, 3);
}

void PVNewCamaraHelpVC::sureBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Without a navigation controller there is no stack to pop, and the tap does nothing.
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

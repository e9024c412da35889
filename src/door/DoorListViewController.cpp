#include "DoorListViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "shell/LSTabBarViewController.h"
#include "shell/LogoutCleanUp.h"
#include "store/NotificationNames.h"

#include "platform/ui/TapView.h"
#include <QLabel>

namespace {
const int kRowHeight = 44;
const int kRowInset = 15;

} // namespace

DoorListViewController::DoorListViewController(QObject* parent)
    : ViewController(parent) {
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOut,
                                                     [this](const Notification& n) { loginOut(n); });
}

DoorListViewController::~DoorListViewController() = default;

void DoorListViewController::loadView() {
    QPointer<DoorListViewController> self(this);
    auto* cover = new TapView([self] {
        if (self) self->dismissWifiOpen();
    });
    cover->setObjectName(QStringLiteral("doorListCover"));
    cover->setGeometry(Screen::bounds());
    auto* panel = new QWidget(cover);
    panel->setObjectName(QStringLiteral("doorListPanel"));
    panel->setGeometry(0, Screen::height() - kPanelTopFromBottom, Screen::width(), kPanelHeight);
    Animation::setBackgroundColor(panel, QColor::fromRgbF(1, 1, 1, 0.9));
    m_panel = panel;
    setView(cover);
    setDoorViewDoorList();
}

void DoorListViewController::setDoorListArr(const QList<QVariantMap>& doors) {
    m_doorListArr = doors;
    if (isViewLoaded()) setDoorViewDoorList();
}

void DoorListViewController::setDoorViewDoorList() {
    for (const QPointer<QLabel>& label : std::as_const(m_doorLabels))
        delete label.data();
    m_doorLabels.clear();
    if (!m_panel) return;
    int y = 0;
    for (const QVariantMap& door : std::as_const(m_doorListArr)) {
        auto* label = new QLabel(door.value(QStringLiteral("devDes")).toString(), m_panel);
        label->setObjectName(QStringLiteral("doorName"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(Font::systemFontOfSize(15));
        label->setGeometry(kRowInset, y, m_panel->width() - 2 * kRowInset, kRowHeight);
        label->show();
        m_doorLabels.append(label);
        y += kRowHeight;
    }
}

void DoorListViewController::showInViewController(ViewController* controller, const QRect& frame,
                                                  const QColor& bgColor) {
    if (!controller) return;
    QWidget* cover = view();
    if (m_panel) {
        m_panel->setGeometry(frame);
        Animation::setBackgroundColor(m_panel, bgColor);
    }
    m_shownIn = controller;
    cover->setParent(controller->view());
    cover->setGeometry(controller->view()->rect());
    cover->show();
    cover->raise();
}

bool DoorListViewController::isShowing() const {
    return m_shownIn && isViewLoaded() && viewIfLoaded()->isVisible();
}

void DoorListViewController::dismissWifiOpen() {
    if (QWidget* cover = viewIfLoaded()) cover->hide();
    if (auto* tabs = qobject_cast<LSTabBarViewController*>(m_shownIn.data())) {
        if (tabs->tabbarView() && tabs->tabbarView()->buttonCard())
            tabs->tabbarView()->buttonCard()->setUserInteractionEnabled(true);
    }
    m_shownIn = nullptr;
}

void DoorListViewController::loginOut(const Notification& notification) {
    Q_UNUSED(notification);
    m_doorListArr.clear();
    setDoorViewDoorList();
    LogoutCleanUp::clearLoggedInState();
}

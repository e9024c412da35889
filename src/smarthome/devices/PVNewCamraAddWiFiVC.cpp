/*
 * Collects a Wi-Fi password beside a fixed device name and network name, above a short list of
 * light signals. The device name comes in through setDeviceName and is copied to its field once,
 * in viewDidLoad, where the network name is read too. An event filter on the view turns presses on
 * the page into a loss of focus for the password field. Next pushes the following scene, and back
 * asks first instead of leaving directly.
 */
#include "PVNewCamraAddWiFiVC.h"

#include "CameraPages.h"
#include "SmartHomeDeviceScenes.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

#include <QEvent>

namespace {
// The rows' content is fixed: what the camera's light tells in each phase of joining.
const char* const kRowTexts[] = {"蓝灯闪烁：等待配置", "蓝灯常亮：正在连接", "绿灯常亮：连接成功"};

// Gives both text fields the same look and full-width geometry. The parent owns the returned
// field, and the name is what it can be found by.
QLineEdit* field(QWidget* parent, const char* name, const QString& placeholder, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(placeholder);
    edit->setStyleSheet(QStringLiteral("background-color: white; border: none; padding: 0 15px;"));
    edit->setGeometry(0, y, Screen::width(), CameraPages::kRowHeight + 3);
    return edit;
}
} // namespace

PVNewCamraAddWiFiVC::PVNewCamraAddWiFiVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

void PVNewCamraAddWiFiVC::loadView() {
    PVBaseViewController::loadView();
    const int width = Screen::width();
    // Needs no placeholder, as viewDidLoad fills it and disables it.
    m_camaraNameTextFiledOutlet = field(view(), "camaraNameTextFiledOutlet", QString(), 15);
    m_wifiNameLblOutlet = new QLabel(view());
    m_wifiNameLblOutlet->setObjectName(QStringLiteral("wifiNameLblOutlet"));
    m_wifiNameLblOutlet->setStyleSheet(QStringLiteral("background-color: white; padding: 0 15px;"));
    m_wifiNameLblOutlet->setGeometry(0, 75, width, CameraPages::kRowHeight + 3);
    m_wifiPassWdLblOutlet = field(view(), "wifiPassWdLblOutlet", QStringLiteral("请输入WiFi密码"), 120);
    m_wifiPassWdLblOutlet->setEchoMode(QLineEdit::Password);
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setBackgroundColor(Qt::transparent);
    // Sized for exactly three rows, so it must change along with numberOfRowsInSection and
    // kRowTexts.
    m_tableViewOutlet->setGeometry(0, 180, width, 3 * CameraPages::kRowHeight);
    m_tableViewOutlet->registerCellFactory(CameraPages::kRowCell, [] { return new CameraPages::ChoiceCell; });
    m_nextBtnOutlet = new QPushButton(QStringLiteral("下一步"), view());
    m_nextBtnOutlet->setObjectName(QStringLiteral("nextBtnOutlet"));
    m_nextBtnOutlet->setStyleSheet(
        QStringLiteral("color: white; background-color: rgb(240, 131, 51); border: none;"));
    m_nextBtnOutlet->setGeometry(20, 320, width - 40, 40);
    connect(m_nextBtnOutlet, &QPushButton::clicked, this, [this] { nextBtnListern(m_nextBtnOutlet); });
    // The page is a QObject separate from its view, so it sees the view's mouse presses only by
    // filtering them. Remove this and viewTapped is no longer called on a tap.
    view()->installEventFilter(this);
}

void PVNewCamraAddWiFiVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("配置设备WIFI"));
    Bootstrap::addDefaultStyleWithHighlighted(m_nextBtnOutlet, true, 3);
    // Copied once: setDeviceName has to be called before the view loads, as a later call changes
    // deviceName() but not the field.
    m_camaraNameTextFiledOutlet->setText(m_deviceName);
    m_camaraNameTextFiledOutlet->setEnabled(false);
    // Also read once, so a change of network while the page is open does not show here.
    m_wifiNameLblOutlet->setText(PVSHCommonMSg::share()->getWifiSSID());
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

bool PVNewCamraAddWiFiVC::eventFilter(QObject* watched, QEvent* event) {
    // A press that a child widget accepts, such as one in a text field, does not reach the view
    // and so keeps the focus. A press the child ignores is passed up by Qt and does count.
    if (watched == viewIfLoaded() && event->type() == QEvent::MouseButtonPress) viewTapped();
    // The press is not consumed here; the base class decides, so normal handling goes on after the
    // focus is cleared.
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewCamraAddWiFiVC::viewTapped() {
    // The QPointer becomes null once the field is deleted, which makes a late tap harmless.
    if (m_wifiPassWdLblOutlet) m_wifiPassWdLblOutlet->clearFocus();
}

void PVNewCamraAddWiFiVC::nextBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    CameraPages::push(this, SmartHomeDeviceScenes::kCameraAdded);
}

void PVNewCamraAddWiFiVC::back(QAbstractButton* sender) {
    Q_UNUSED(sender);
    // Replaces the base class's back handling, so leaving is left to the question that
    // askBeforeLeaving puts.
    CameraPages::askBeforeLeaving(this);
}

int PVNewCamraAddWiFiVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return 3;
}

TableViewCell* PVNewCamraAddWiFiVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<CameraPages::ChoiceCell*>(
        tableView->dequeueReusableCellWithIdentifier(CameraPages::kRowCell, indexPath));
    // The clamp keeps the index within the three texts, and false leaves each row unmarked, since
    // the list only informs.
    cell->setChoice(QString::fromUtf8(kRowTexts[qBound(0, indexPath.row, 2)]), false);
    return cell;
}

std::optional<qreal> PVNewCamraAddWiFiVC::heightForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    return CameraPages::kRowHeight;
}

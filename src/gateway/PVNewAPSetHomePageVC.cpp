/*
 * Shows the gateway's settings menu and turns a choice into a pushed page or a confirmed command.
 * Rows 2 to 4 and the unbind button go through showConfirmation(), whose tag travels with the
 * alert's buttons to alertViewClickedButtonAtIndex(), where the command is sent. The answer comes
 * back separately as a notification: reactionTo() classifies it and mqttAndLocal() carries out the
 * result. The settings, password and address given by the setters are passed on as they stand, so
 * they must be set before a row or the button is used.
 */
#include "PVNewAPSetHomePageVC.h"

#include "GatewayPageParts.h"
#include "PVAPSetHelper.h"
#include "PVNewChangeAPLoginPassWdVC.h"
#include "PVNewChangeAPSetWiFiVC.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeLinkScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/Bootstrap.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kCell = QStringLiteral("contentCell");

// Builds the fixed parts of a row once; cellForRowAtIndexPath() later finds them by tag and fills
// them in. The icon is centred in the 50-point row (13 + 24 + 13), and the text starts at 52 and
// leaves 15 on the right, hence the 67: on a screen 375 wide it gets 308.
TableViewCell* makeCell() {
    auto* cell = new TableViewCell(TableViewCell::Style::Default, kCell);
    auto* image = new QLabel(cell->contentView());
    Tag::set(image, PVNewAPSetHomePageVC::kImageTag);
    image->setGeometry(15, 13, 24, 24);
    image->setScaledContents(true);
    auto* text = new QLabel(cell->contentView());
    Tag::set(text, PVNewAPSetHomePageVC::kTextTag);
    text->setFont(Font::systemFontOfSize(15));
    text->setGeometry(52, 0, Screen::bounds().width() - 67, int(PVNewAPSetHomePageVC::kRowHeight));
    auto* line = new QWidget(cell->contentView());
    Tag::set(line, PVNewAPSetHomePageVC::kLineTag);
    Animation::setBackgroundColor(line, QColor(0xE5, 0xE5, 0xE5));
    line->setGeometry(0, int(PVNewAPSetHomePageVC::kRowHeight) - 1, Screen::bounds().width(), 1);
    return cell;
}
} // namespace

PVNewAPSetHomePageVC::PVNewAPSetHomePageVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVNewAPSetHomePageVC::~PVNewAPSetHomePageVC() = default;

QString PVNewAPSetHomePageVC::confirmationMessage(Confirmation tag) {
    // Without a default case a compiler can warn when a new Confirmation has no text here. A value
    // outside the enum yields an empty string.
    switch (tag) {
    case UploadUserMsg:
        return QStringLiteral("您是否确定手动上传用户配置");
    case FactoryReset:
        return QStringLiteral("您是否确定恢复出厂设置");
    case Reboot:
        return QStringLiteral("您是否确定重启设备");
    case Unbind:
        return QStringLiteral("您是否确定解除绑定");
    }
    return {};
}

void PVNewAPSetHomePageVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, GatewayPageParts::kPageColor);
    m_tableViewOutlet = new TableView(view);
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    // The height is fixed at five rows, 250 points, and the button below starts at 15 + 250 + 40 =
    // 305. A sixth row needs both of these changed, along with the two arrays in viewDidLoad() and
    // the switch in didSelectRowAtIndexPath().
    m_tableViewOutlet->setGeometry(0, 15, view->width(), int(5 * kRowHeight));
    // The identifier must be the one cellForRowAtIndexPath() dequeues with.
    m_tableViewOutlet->registerCellFactory(kCell, makeCell);
    m_clearUserMsgOutlet =
        GatewayPageParts::addMainButton(view, 15 + int(5 * kRowHeight) + 40, QStringLiteral("解除绑定"),
                                        QStringLiteral("clearUserMsgOutlet"));
    setView(view);
}

void PVNewAPSetHomePageVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("家庭网关设置"));
    PVAPSetHelper::installShared();
    // The position in this list and in the image list is the row number, and
    // didSelectRowAtIndexPath() acts on that number. Reordering one means reordering all three.
    m_talbeViewContentArr = {QStringLiteral("网关设置登录密码修改"), QStringLiteral("WIFI设置"),
                             QStringLiteral("手动上传用户配置"), QStringLiteral("恢复出厂设置"),
                             QStringLiteral("重启")};
    m_talbeViewImgArr = {QStringLiteral("SH_apSetGatePassWSetImg"), QStringLiteral("SH_apSetWifiSetImg"),
                         QStringLiteral("SH_handerUserMsg"), QStringLiteral("SH_apSetRestoreFactorySetImg"),
                         QStringLiteral("SH_apSetRestartImg")};
    m_tableViewOutlet->setTableFooterView(new QWidget);
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Set after the arrays are filled, so the table finds five rows from its first question on.
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
    Bootstrap::addDefaultStyleWithHighlighted(m_clearUserMsgOutlet, true, 3);
    connect(m_clearUserMsgOutlet, &QPushButton::clicked, this,
            [this] { clearUserMsgBtnListern(m_clearUserMsgOutlet); });
}

void PVNewAPSetHomePageVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // An answer can come under either name, and both lead to the same handler. They are heard only
    // between appearing and disappearing, so answers meant for a pushed page do not make this one
    // react.
    for (const QString& name : {PVSHCommonMSg::kMQTT, PVSHCommonMSg::kLocal})
        NotificationCenter::defaultCenter()->addObserver(
            this, name, [this](const Notification& note) { mqttAndLocal(note.userInfo); });
}

void PVNewAPSetHomePageVC::viewWillDisappear(bool animated) {
    NotificationCenter::defaultCenter()->removeObserver(this);
    PVBaseViewController::viewWillDisappear(animated);
}

int PVNewAPSetHomePageVC::numberOfRowsInSection(TableView*, int) {
    // The images set the row count. A title missing for a row would show as an empty text, since
    // QStringList::value() tolerates an index past the end.
    return int(m_talbeViewImgArr.size());
}

TableViewCell* PVNewAPSetHomePageVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCell, indexPath);
    cell->setBackgroundColor(QColor());
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    if (auto* text = qobject_cast<QLabel*>(Tag::find(cell->contentView(), kTextTag)))
        text->setText(m_talbeViewContentArr.value(indexPath.row));
    if (auto* image = qobject_cast<QLabel*>(Tag::find(cell->contentView(), kImageTag)))
        image->setPixmap(Image::named(m_talbeViewImgArr.value(indexPath.row)));
    // Set both ways on each call, because a reused cell may have served another row before. With
    // five images only row 4 meets 4 == 5 - 1.
    if (QWidget* line = Tag::find(cell->contentView(), kLineTag))
        line->setVisible(indexPath.row == m_talbeViewImgArr.size() - 1);
    return cell;
}

std::optional<qreal> PVNewAPSetHomePageVC::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void PVNewAPSetHomePageVC::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    switch (indexPath.row) {
    case 0:
        openConfigPage(new PVNewChangeAPLoginPassWdVC);
        break;
    case 1:
        // The cast gives null if the scene is not of this class, and openConfigPage() then pushes
        // nothing.
        openConfigPage(qobject_cast<PVNewChangeAPSetWiFiVC*>(
            Storyboard::instantiate(SmartHomeLinkScenes::kApChangeWifi)));
        break;
    case 2:
        showConfirmation(UploadUserMsg);
        break;
    case 3:
        showConfirmation(FactoryReset);
        break;
    case 4:
        showConfirmation(Reboot);
        break;
    default:
        break;
    }
}

// Takes over the page: it is either pushed or, without a navigation controller, deleted here.
// Deleting null is harmless, so both failures share one branch.
void PVNewAPSetHomePageVC::openConfigPage(GatewayConfigPage* page) {
    if (!page || !navigationController()) {
        delete page;
        return;
    }
    // Handed over before the push, so the page already has its settings and address when its view
    // loads.
    page->setDaDic(m_daDic);
    page->setTcpServerIP(m_tcpServerIP);
    navigationController()->pushViewController(page, true);
}

void PVNewAPSetHomePageVC::clearUserMsgBtnListern(QAbstractButton*) {
    showConfirmation(Unbind);
}

void PVNewAPSetHomePageVC::showConfirmation(Confirmation tag) {
    auto* alert = AlertController::alertControllerWithTitle(
        QStringLiteral("温馨提示"), confirmationMessage(tag), AlertController::Style::Alert);
    // The alert's callbacks hold the page weakly, so a button pressed after the page is gone does
    // nothing.
    const QPointer<PVNewAPSetHomePageVC> self(this);
    int index = 0;
    for (const auto& [title, style] : {std::pair{QStringLiteral("取消"), AlertAction::Style::Cancel},
                                       std::pair{QStringLiteral("确定"), AlertAction::Style::Default}}) {
        // The index is captured by value, so each button keeps its own number while the counter
        // moves on: 0 for cancel and 1 for confirm, the number alertViewClickedButtonAtIndex()
        // tests.
        alert->addAction(AlertAction(title, style, [self, tag, index] {
            if (self) self->alertViewClickedButtonAtIndex(tag, index);
        }));
        ++index;
    }
    presentViewController(alert, true);
}

void PVNewAPSetHomePageVC::alertViewClickedButtonAtIndex(int tag, int buttonIndex) {
    if (buttonIndex != 1) return;
    // The tag arrives as a plain int, so a number that is no Confirmation is possible and falls
    // through to the default without sending anything.
    switch (tag) {
    case UploadUserMsg:
        updateUserMsg();
        break;
    case FactoryReset:
        defaultSet();
        break;
    case Reboot:
        rebootAP();
        break;
    case Unbind:
        // Unbinding takes its password from the "PW" entry of the settings, whereas the other
        // three commands use m_netWorkPasswd.
        sendToGateway(PVAPSetHelper::kUnbind, Foundation::textOf(m_daDic.value(QStringLiteral("PW"))));
        break;
    default:
        break;
    }
}

void PVNewAPSetHomePageVC::updateUserMsg() {
    // The upload goes through the codec and not through sendToGateway(), so the wait is started
    // here. It comes before the send, so that even a quick answer finds an indicator to close.
    PVSHCommonMSg::showCommandWait();
    PVSHCommonMSg::share()->updateSmartHomeUserMsg(m_netWorkPasswd);
}

void PVNewAPSetHomePageVC::defaultSet() {
    sendToGateway(PVAPSetHelper::kFactoryReset, m_netWorkPasswd);
}

void PVNewAPSetHomePageVC::rebootAP() {
    sendToGateway(PVAPSetHelper::kReboot, m_netWorkPasswd);
}

void PVNewAPSetHomePageVC::sendToGateway(const QString& type, const QString& password) {
    PVAPSetHelper* channel = PVAPSetHelper::shared();
    // viewDidLoad() normally installs the channel; this covers a call made when there is none.
    if (!channel) channel = PVAPSetHelper::installShared();
    channel->apsetRestart(type, password, PVSHCommonMSg::share()->getSHUserID(), m_tcpServerIP);
}

// Works from the message alone and touches no page state, so the rules can be checked without a
// view. For example, "RTF" with an empty "TT" and "RS" "200" gives Dismiss with back set, while
// "MSD" with a text and "RS" "200" gives Success without going back.
PVNewAPSetHomePageVC::Reaction PVNewAPSetHomePageVC::reactionTo(const QVariantMap& message) {
    using Kind = Reaction::Kind;
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    if (type == QLatin1String("NoAPReply")) return {Kind::CheckNetwork, kCheckNetwork};
    static const QStringList kAnswered{kUploadUserData, PVAPSetHelper::kFactoryReset, PVAPSetHelper::kReboot,
                                       PVAPSetHelper::kUnbind};
    // The same notifications carry other messages as well; those end here as None and leave a
    // running wait untouched.
    if (!kAnswered.contains(type)) return {};
    const QString text = Foundation::textOf(message.value(QStringLiteral("TT")));
    const QString result = Foundation::textOf(message.value(QStringLiteral("RS")));
    // Without a text the type no longer matters: the upload goes back on "200" or "201" just like
    // the other commands, and any other code only closes the indicator.
    if (text.isEmpty())
        return {Kind::Dismiss, {}, result == QLatin1String("200") || result == QLatin1String("201")};
    // Only "300" marks a text as an error. Any other result, even an empty one, falls to the
    // success line below.
    if (result == QLatin1String("300")) return {Kind::Error, text};
    return {Kind::Success, text, type != kUploadUserData};
}

void PVNewAPSetHomePageVC::mqttAndLocal(const QVariantMap& message) {
    const Reaction reaction = reactionTo(message);
    switch (reaction.kind) {
    case Reaction::Kind::None:
        return;
    case Reaction::Kind::CheckNetwork:
        StatusMessage::show(reaction.text);
        return;
    case Reaction::Kind::Dismiss:
        // Closed here whether or not the page leaves, since an answer with another code keeps the
        // page on screen.
        ProgressHUD::dismiss(this);
        if (reaction.back) back(nullptr);
        return;
    case Reaction::Kind::Error:
        ProgressHUD::showError(reaction.text, 1.0);
        return;
    case Reaction::Kind::Success:
        // Back first: the leaving page ends the busy indicator, and the text must stay in sight
        // over the settings table.
        if (reaction.back) back(nullptr);
        ProgressHUD::showSuccess(reaction.text, 1.0);
        return;
    }
}

// Serves the back button and mqttAndLocal() alike. The sender is not read, so passing nullptr is
// fine.
void PVNewAPSetHomePageVC::back(QAbstractButton*) {
    GatewayPageParts::popToSettingsTable(this);
}

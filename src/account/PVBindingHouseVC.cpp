#include "PVBindingHouseVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "PVBindHouseChooseViewController.h"
#include "SmsCountdown.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Tag.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/PVValidatieTool.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using AccountSupport::textOf;

using namespace FormParts;

namespace {
constexpr int kBoxGap = 10;
constexpr int kTitleX = 15;
constexpr int kFieldX = 100;
constexpr int kSendWidth = 90;
constexpr int kBindHeight = 36;
const QColor kBarTitleColor = kInk;
} // namespace

PVBindingHouseVC::PVBindingHouseVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVBindingHouseVC::~PVBindingHouseVC() = default;

int PVBindingHouseVC::levelOf(int tag) {
    switch (tag) {
    case PVBindHouseChooseViewController::kPhaseTag:
        return Phase;
    case PVBindHouseChooseViewController::kBuildingTag:
        return Building;
    case PVBindHouseChooseViewController::kUnitTag:
        return Unit;
    case PVBindHouseChooseViewController::kFloorTag:
        return Floor;
    case PVBindHouseChooseViewController::kRoomTag:
        return Room;
    default:
        return -1;
    }
}

QVariantMap PVBindingHouseVC::chosenEntry(int tag) const {
    const int level = levelOf(tag);
    return level < 0 ? QVariantMap() : m_chosen.at(level);
}

// --- the layout the storyboard gives ---

QLineEdit* PVBindingHouseVC::addStructureRow(QWidget* parent, const QString& title, const QString& name,
                                             int tag) {
    const int level = levelOf(tag);
    QWidget* row = new QWidget(parent);
    titleLabel(row, title)->setObjectName(QStringLiteral("rowTitle"));
    QLineEdit* field = plainField(row, name, QStringLiteral("请选择"));
    Tag::set(field, tag);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus); // never takes the keyboard: a tap opens the list
    field->setCursor(Qt::PointingHandCursor);
    auto* chevron = new QLabel(QStringLiteral("›"), row);
    chevron->setObjectName(QStringLiteral("rowChevron"));
    chevron->setFont(Font::systemFontOfSize(20));
    setColors(chevron, QColor(0xBB, 0xBB, 0xBB));
    line(row);
    m_rows[level] = row;
    m_fields[level] = field;
    return field;
}

void PVBindingHouseVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, kPageColor);

    m_villageRow = whiteBox(view);
    titleLabel(m_villageRow, QStringLiteral("当前小区"))->setObjectName(QStringLiteral("rowTitle"));
    m_nowVillageNameLabel = new QLabel(m_villageRow);
    m_nowVillageNameLabel->setObjectName(QStringLiteral("nowVillageNameLabel"));
    m_nowVillageNameLabel->setFont(Font::systemFontOfSize(15));
    setColors(m_nowVillageNameLabel, kBarTitleColor);

    m_structureBox = whiteBox(view);
    addStructureRow(m_structureBox, QStringLiteral("分期"), QStringLiteral("fenqiTfd"),
                    PVBindHouseChooseViewController::kPhaseTag);
    m_rows[Phase]->setObjectName(QStringLiteral("fenqiView"));
    addStructureRow(m_structureBox, QStringLiteral("楼栋"), QStringLiteral("buildingTfd"),
                    PVBindHouseChooseViewController::kBuildingTag);
    addStructureRow(m_structureBox, QStringLiteral("单元"), QStringLiteral("danyuanTfd"),
                    PVBindHouseChooseViewController::kUnitTag);
    addStructureRow(m_structureBox, QStringLiteral("楼层"), QStringLiteral("floorTfd"),
                    PVBindHouseChooseViewController::kFloorTag);
    addStructureRow(m_structureBox, QStringLiteral("房间"), QStringLiteral("houseNumTfd"),
                    PVBindHouseChooseViewController::kRoomTag);

    m_codeBox = whiteBox(view);
    titleLabel(m_codeBox, QStringLiteral("手机号码"))->setObjectName(QStringLiteral("phoneTitle"));
    m_phoneNumTf =
        plainField(m_codeBox, QStringLiteral("phoneNumTf"), QStringLiteral("请输入物业登记的手机号码"));
    m_phoneNumTf->setMaxLength(kPhoneLength);
    line(m_codeBox);
    titleLabel(m_codeBox, QStringLiteral("验证码"))->setObjectName(QStringLiteral("codeTitle"));
    m_vertifyCodeTf = plainField(m_codeBox, QStringLiteral("vertifyCodeTf"), QStringLiteral("请输入验证码"));
    m_sendMsgBtn = sendCodeButton(m_codeBox);

    m_bindBtn = mainButton(view, QStringLiteral("绑定"), QStringLiteral("bindBtn"));

    setView(view);
    layoutContent();
}

void PVBindingHouseVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_villageRow) return;
    const int width = page->width();
    const auto placeRow = [width](QWidget* row, int y, int height) {
        row->setGeometry(0, y, width, height);
        row->setVisible(height > 0);
        if (auto* title = row->findChild<QLabel*>(QStringLiteral("rowTitle")))
            title->setGeometry(kTitleX, 0, 80, height);
        if (auto* field = row->findChild<QLineEdit*>())
            field->setGeometry(kFieldX, 0, width - kFieldX - 30, height);
        if (auto* chevron = row->findChild<QLabel*>(QStringLiteral("rowChevron")))
            chevron->setGeometry(width - 25, 0, 15, height);
        if (auto* rule = row->findChild<QWidget*>(QStringLiteral("rowLine")))
            rule->setGeometry(kTitleX, height - 1, width - kTitleX, 1);
    };

    m_villageRow->setGeometry(0, 0, width, kRowHeight);
    m_villageRow->findChild<QLabel*>(QStringLiteral("rowTitle"))->setGeometry(kTitleX, 0, 80, kRowHeight);
    m_nowVillageNameLabel->setGeometry(kFieldX, 0, width - kFieldX - kTitleX, kRowHeight);

    int y = 0;
    for (int level = Phase; level < LevelCount; ++level) {
        const int height = level == Phase ? m_fenqiViewHeight : kRowHeight;
        placeRow(m_rows[level], y, height);
        y += height;
    }
    if (auto* last = m_rows[Room]->findChild<QWidget*>(QStringLiteral("rowLine"))) last->hide();
    m_structureBox->setGeometry(0, kRowHeight + kBoxGap, width, y);

    const int codeTop = m_structureBox->geometry().bottom() + 1 + kBoxGap;
    m_codeBox->setGeometry(0, codeTop, width, 2 * kRowHeight);
    m_codeBox->findChild<QLabel*>(QStringLiteral("phoneTitle"))->setGeometry(kTitleX, 0, 80, kRowHeight);
    m_phoneNumTf->setGeometry(kFieldX, 0, width - kFieldX - kTitleX, kRowHeight);
    m_codeBox->findChild<QWidget*>(QStringLiteral("rowLine"))
        ->setGeometry(kTitleX, kRowHeight - 1, width - kTitleX, 1);
    m_codeBox->findChild<QLabel*>(QStringLiteral("codeTitle"))
        ->setGeometry(kTitleX, kRowHeight, 80, kRowHeight);
    m_vertifyCodeTf->setGeometry(kFieldX, kRowHeight, width - kFieldX - kSendWidth - 2 * kTitleX, kRowHeight);
    m_sendMsgBtn->setGeometry(width - kSendWidth - kTitleX, kRowHeight + 7, kSendWidth, 30);

    m_bindBtn->setGeometry(20, m_codeBox->geometry().bottom() + 1 + 30, width - 40, kBindHeight);
}

// --- loading ---

void PVBindingHouseVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定房间"));

    auto* invite = new QPushButton(QStringLiteral("邀请码绑定"));
    invite->setObjectName(QStringLiteral("inviteBtn"));
    invite->setFixedSize(67, 24);
    invite->setFocusPolicy(Qt::NoFocus);
    invite->setFont(Font::systemFontOfSize(13));
    setColors(invite, kBarTitleColor);
    Bootstrap::addDefaultStyleWithHighlighted(invite, false, 4, kBarTitleColor);
    connect(invite, &QPushButton::clicked, this, [this, invite] { inviteAction(invite); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(invite));
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_bindBtn, true, 18);

    m_selectVillage = UserInfoHelper::share()->getSelectVillageInfo();
    m_villageId = textOf(m_selectVillage.value(QStringLiteral("vid")));
    m_nowVillageNameLabel->setText(textOf(m_selectVillage.value(QStringLiteral("des"))));

    m_chooseViewController = new PVBindHouseChooseViewController(this);
    m_chooseViewController->setDelegate(this);
    m_countdown = new SmsCountdown(m_sendMsgBtn, this);

    for (const QPointer<QLineEdit>& field : m_fields)
        field->installEventFilter(this);
    m_phoneNumTf->installEventFilter(this);
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { verifyCodeAction(m_sendMsgBtn); });
    connect(m_bindBtn, &QPushButton::clicked, this, [this] { binding(m_bindBtn); });
    view()->installEventFilter(this);
    updatePhoneField();

    getbuildingListWithVillageId(m_villageId, QStringLiteral("1"));
}

void PVBindingHouseVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    KeyboardManager::shared()->setAutoToolbarEnabled(true);
}

void PVBindingHouseVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
}

bool PVBindingHouseVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            // These taps take no keyboard; like a tap anywhere else on the page they end editing.
            if (levelOf(Tag::of(field)) >= 0) {
                keyboardHide();
                structureFieldTapped(field);
                return true;
            }
            if (field == m_phoneNumTf && m_chosen[Room].isEmpty()) {
                keyboardHide();
                phoneFieldTapped();
                return true;
            }
        }
    }
    return PVBaseViewController::eventFilter(watched, event);
}

void PVBindingHouseVC::getbuildingListWithVillageId(const QString& villageId, const QString& type) {
    // Every answer but a success is a status message, code 400 too.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::StatusMessage,
                                           .refusal = Tell::StatusMessage,
                                           .refusalWithoutMsg = Tell::StatusMessage};
    UserAPI::getPlotMessageWithId(villageId, type,
                                  AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
                                      ProgressHUD::dismiss();
                                      structureLoaded(envelope);
                                  }));
}

void PVBindingHouseVC::structureLoaded(const QVariantMap& envelope) {
    const QVariant childLevel = envelope.value(ReplyEnvelope::Result).toMap().value(QStringLiteral("type"));
    if (textOf(childLevel) == QLatin1String("3")) {
        // The village's children are buildings: it has no phase level.
        m_fenqiViewHeight = 0;
        m_noPhase = true;
        layoutContent();
    }
}

// --- the structure levels ---

void PVBindingHouseVC::showFieldAlert(const QString& message) {
    AccountSupport::showAlert(this, QString(), message);
}

void PVBindingHouseVC::structureFieldTapped(QLineEdit* field) {
    const int level = levelOf(Tag::of(field));
    QString parentId;
    QString type;
    switch (level) {
    case Phase:
        if (m_villageId.isEmpty()) return showFieldAlert(QStringLiteral("请先选择小区"));
        parentId = m_villageId;
        type = QStringLiteral("1");
        break;
    case Building:
        if (m_noPhase) {
            parentId = m_villageId;
            type = QStringLiteral("1");
        } else {
            if (m_chosen[Phase].isEmpty()) return showFieldAlert(QStringLiteral("请先选择分期！"));
            parentId = textOf(m_chosen[Phase].value(QStringLiteral("id")));
            type = QStringLiteral("2");
        }
        break;
    case Unit:
        if (m_chosen[Building].isEmpty()) return showFieldAlert(QStringLiteral("请先选择楼栋！"));
        parentId = textOf(m_chosen[Building].value(QStringLiteral("id")));
        type = QStringLiteral("3");
        break;
    case Floor:
        if (m_chosen[Unit].isEmpty()) return showFieldAlert(QStringLiteral("请先选择单元！"));
        parentId = textOf(m_chosen[Unit].value(QStringLiteral("id")));
        type = QStringLiteral("4");
        break;
    case Room:
        if (m_chosen[Floor].isEmpty()) return showFieldAlert(QStringLiteral("请先选择楼层！"));
        parentId = textOf(m_chosen[Floor].value(QStringLiteral("id")));
        type = QStringLiteral("5");
        break;
    default:
        return;
    }
    m_chooseViewController->chooseInfoWithVC(this, field, parentId, type);
}

void PVBindingHouseVC::getSelectValue(QLineEdit* textField, const QVariantMap& value) {
    const int level = textField ? levelOf(Tag::of(textField)) : -1;
    if (level < 0) return;
    textField->setText(textOf(value.value(QStringLiteral("des"))));
    if (m_chosen[level] == value) return;
    const bool hadChoice = !m_chosen[level].isEmpty();
    m_chosen[level] = value;
    if (hadChoice) {
        for (int lower = level + 1; lower < LevelCount; ++lower) {
            m_chosen[lower].clear();
            m_fields[lower]->setText(QString(QLatin1String("")));
        }
    }
    updatePhoneField();
}

// The phone field takes the keyboard only once a room is chosen.
void PVBindingHouseVC::updatePhoneField() {
    const bool roomChosen = !m_chosen[Room].isEmpty();
    m_phoneNumTf->setFocusPolicy(roomChosen ? Qt::ClickFocus : Qt::NoFocus);
    if (!roomChosen && m_phoneNumTf->hasFocus()) m_phoneNumTf->clearFocus();
}

void PVBindingHouseVC::phoneFieldTapped() {
    showFieldAlert(QStringLiteral("请先选择房间！"));
}

void PVBindingHouseVC::keyboardHide() {
    AccountSupport::endEditing();
}

// --- the SMS code ---

void PVBindingHouseVC::verifyCodeAction(QAbstractButton*) {
    if (m_fields[Room]->text().isEmpty()) return showFieldAlert(QStringLiteral("请完成小区信息"));
    const QString phone = m_phoneNumTf->text();
    if (!PVValidatieTool::isPhone(phone)) return showFieldAlert(QStringLiteral("请输入正确的手机号码！"));

    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [] {});
    // A refusal with a message is an alert; one without is the error indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::StatusMessage,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true};
    UserAPI::getVerifyCodeWithUserId(
        UserAPI::getUserId(), textOf(m_chosen[Room].value(QStringLiteral("id"))), phone, QStringLiteral("0"),
        AccountReply::completion(this, rules, [this](const QVariantMap& envelope) { codeSent(envelope); }));
}

void PVBindingHouseVC::codeSent(const QVariantMap& envelope) {
    m_sessionId = m_countdown->codeSent(envelope);
}

void PVBindingHouseVC::timerUpdate() {
    m_countdown->timerUpdate();
}

// --- binding ---

void PVBindingHouseVC::binding(QAbstractButton*) {
    const QString code = m_vertifyCodeTf->text();
    if (code.isEmpty()) {
        PVSHCommonMSg::share()->showStutaMsg(QStringLiteral("验证码不能为空"));
        return;
    }
    m_bindBtn->setEnabled(false);
    m_userId = UserAPI::getUserId();
    ProgressHUD::show(QString(), UserAPI::kBusyStatus, [] {});
    const QVariant houseId =
        m_chosen[Room].isEmpty() ? QVariant() : QVariant(textOf(m_chosen[Room].value(QStringLiteral("id"))));
    const QVariant sessionId = m_sessionId.isNull() ? QVariant() : QVariant(m_sessionId);
    const QPointer<PVBindingHouseVC> self(this);
    const QString userId = m_userId;
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::StatusMessage,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::Alert,
                                           .loginTakenOver = true};
    AccountReply::Steps steps;
    // The binding is made: the bind list and the door key follow it even when the page has gone.
    steps.stored = [self, userId](const QVariantMap&) {
        AccountSupport::refreshBindList(self, userId);
        AccountSupport::resetLocalDoorMsg();
    };
    steps.done = [this](const QVariantMap&) { bound(); };
    const UserAPI::Block answer = AccountReply::completion(this, rules, std::move(steps));
    UserAPI::subAccountBindingWithId(userId, houseId, code, sessionId,
                                     [self, answer](const QVariant& reply, const HttpError& error) {
                                         // Whatever the answer, the button takes a new try.
                                         if (self) self->m_bindBtn->setEnabled(true);
                                         answer(reply, error);
                                     });
}

void PVBindingHouseVC::bound() {
    m_countdown->stop();
    m_sendMsgBtn->setEnabled(true);
    AccountSupport::endEditing();
    ProgressHUD::dismiss();
    const QPointer<PVBindingHouseVC> self(this);
    AccountSupport::showAlert(this, AccountSupport::kAlertTitle, QStringLiteral("恭喜你已成功绑定该房间"),
                              [self] {
                                  if (self) self->popView();
                              });
}

void PVBindingHouseVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

void PVBindingHouseVC::popView() {
    if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void PVBindingHouseVC::inviteAction(QAbstractButton*) {
    ViewController* invite =
        Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("InviteBindVC"));
    if (invite && navigationController()) navigationController()->pushViewController(invite, true);
}

void PVBindingHouseVC::back(QAbstractButton*) {
    ProgressHUD::dismiss();
    NavigationController* nav = navigationController();
    if (!nav) return;
    if (m_signStr == kDoorList)
        nav->popToRootViewControllerAnimated(true);
    else
        nav->popViewControllerAnimated(true);
}

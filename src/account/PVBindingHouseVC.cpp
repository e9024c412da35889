/*
 * Binds a room chosen in the base form, proving the resident by a phone number and an SMS code.
 * The code request needs a chosen room and a valid number; the binding then sends the room, the
 * code and the session id held by the base. The gate decides whether a tap may start a binding,
 * and m_unknownHouse carries the room of an unclear outcome over to the reading of the bind list.
 * A successful reply and a reading that finds the room both end in bound(), which leaves for the
 * root page once its alert is answered.
 */
#include "PVBindingHouseVC.h"

#include "AccountReply.h"
#include "AccountScenes.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "ui/Bootstrap.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <utility>

namespace {
// The first structure request: every answer but a success is a status message, code 400 too.
const AccountReply::Rules kStructureMessageRules{.failure = AccountReply::Tell::StatusMessage,
                                                 .refusal = AccountReply::Tell::StatusMessage,
                                                 .refusalWithoutMsg = AccountReply::Tell::StatusMessage};
} // namespace

PVBindingHouseVC::PVBindingHouseVC(QObject* parent)
    : BindFormPage({.phoneTitle = QStringLiteral("手机号码"),
                    .phonePlaceholder = QStringLiteral("请输入物业登记的手机号码"),
                    .otherTitle = QStringLiteral("验证码"),
                    .otherPlaceholder = QStringLiteral("请输入验证码"),
                    .buttonTitle = QStringLiteral("绑定"),
                    .phoneMaxLength = kPhoneLength,
                    .phoneFirst = true,
                    .structureRules = kStructureMessageRules},
                   parent) {}

PVBindingHouseVC::~PVBindingHouseVC() = default;

void PVBindingHouseVC::viewDidLoad() {
    setTitle(QStringLiteral("绑定房间"));
    QPushButton* invite =
        FormParts::barTextButton(QStringLiteral("邀请码绑定"), QStringLiteral("inviteBtn"), QSize(67, 24));
    Bootstrap::addDefaultStyleWithHighlighted(invite, false, 4, FormParts::kInk);
    connect(invite, &QPushButton::clicked, this, [this, invite] { inviteAction(invite); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(invite));
    BindFormPage::viewDidLoad();
    connect(sendMsgBtn(), &QPushButton::clicked, this, [this] { verifyCodeAction(sendMsgBtn()); });
    connect(bindBtn(), &QPushButton::clicked, this, [this] { binding(bindBtn()); });
    // binding() uses the gate without a null check, so it has to exist before the bind button can
    // be tapped. readAgain() is handed over as the read that settles an act of unknown outcome.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

// --- the SMS code ---

void PVBindingHouseVC::verifyCodeAction(QAbstractButton*) {
    // The room is checked before the number, so with both missing the resident is told about the
    // room first.
    if (!isRoomChosen()) return showFieldAlert(QStringLiteral("请完成小区信息"));
    const QString phone = phoneNumTf()->text();
    if (!PVValidatieTool::isPhone(phone)) return showFieldAlert(QStringLiteral("请输入正确的手机号码！"));

    // A refusal with a message is an alert; one without is the error indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::StatusMessage,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true};
    requestCode(phone, rules);
}

// --- binding ---

void PVBindingHouseVC::binding(QAbstractButton*) {
    // The phone number takes no part here: the request carries the user, the room, the code and
    // the session. A blank code is turned away before the gate is entered, so no act is left open.
    const QString code = vertifyCodeTf()->text();
    if (PVValidatieTool::isBlank(code)) {
        StatusMessage::show(QStringLiteral("验证码不能为空"));
        return;
    }
    // After a binding whose outcome is unknown, the tap waits for the bind list read again.
    if (!m_gate->begin()) return;
    // Stays off until the request's handler below switches it on again, whatever the answer.
    bindBtn()->setEnabled(false);
    m_userId = UserAPI::getUserId();
    // A null session id goes out as an invalid variant, while an empty but non-null one would go
    // out as text.
    const QVariant session = sessionId().isNull() ? QVariant() : QVariant(sessionId());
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
    // Unlike the step above, this one captures the page itself and relies on completion() to run
    // it only while the page exists.
    steps.done = [this](const QVariantMap&) { bound(); };
    const UserAPI::Block answer = AccountReply::completion(this, rules, std::move(steps));
    // Read once, so that the room sent and the room remembered after a lost answer are the same,
    // even if the form changes while the request is out.
    const QVariant room = roomId();
    RequestIndicator::show(UserAPI::subAccountBindingWithId(
        userId, room, code, session,
        AccountReply::endingAct(m_gate, [self, answer, room](const QVariant& reply, const HttpError& error) {
            if (self) {
                // Whatever the answer, the button takes a new try; whether the room was bound
                // when it is not known, the bind list read again tells.
                self->bindBtn()->setEnabled(true);
                // Settled before the answer is passed on. Example: if the reply for room "12" is
                // lost, "12" is kept; a reply with a known outcome clears the member, so no
                // earlier room lingers.
                self->m_unknownHouse =
                    RequestOutcome::unknown(error) ? std::optional(room.toString()) : std::nullopt;
            }
            answer(reply, error);
        })));
}

// The member's address is passed, not a copy, so the helper works on the remembered room itself.
void PVBindingHouseVC::readAgain(ActGate::Settled settled) {
    // A house bound meanwhile ends the page as a binding does.
    AccountSupport::rereadAfterBinding(this, &m_unknownHouse, std::move(settled), [this] { bound(); });
}

// Reached from a successful reply and from readAgain(). The second way may come while the wait for
// the next SMS code is still counting, so the countdown is stopped and its button freed here for
// both.
void PVBindingHouseVC::bound() {
    countdown()->stop();
    sendMsgBtn()->setEnabled(true);
    AccountSupport::endEditing();
    ProgressHUD::dismiss(this);
    // The alert is answered at some later time, when the page may already be gone.
    const QPointer<PVBindingHouseVC> self(this);
    AccountSupport::showAlert(this, AccountSupport::kAlertTitle, QStringLiteral("恭喜你已成功绑定该房间"),
                              [self] {
                                  if (self) self->popView();
                              });
}

// The same refresh as after a successful binding, but for a user id that the caller chooses.
void PVBindingHouseVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

// Goes to the root, past the pages between, whereas back() normally leaves by one page.
void PVBindingHouseVC::popView() {
    if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void PVBindingHouseVC::inviteAction(QAbstractButton*) {
    // The scene may yield no controller; then the tap has no effect.
    ViewController* invite = Storyboard::instantiate(AccountScenes::kInviteBind);
    if (invite && navigationController()) navigationController()->pushViewController(invite, true);
}

void PVBindingHouseVC::back(QAbstractButton*) {
    // Taken down first, so that it disappears even when there is no navigation controller to leave
    // through.
    ProgressHUD::dismiss(this);
    NavigationController* nav = navigationController();
    if (!nav) return;
    if (m_signStr == kDoorList)
        nav->popToRootViewControllerAnimated(true);
    else
        nav->popViewControllerAnimated(true);
}

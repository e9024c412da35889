/*
 * Takes a typed invite code and turns it into a room binding for the stored user. A tap goes
 * through submitBind, which checks the length, opens the gate and sends the request; AccountReply
 * then runs the steps that store the new bind list and show the alert. When the outcome stays
 * unknown, the houses bound earlier are kept in m_boundBefore, and readAgain compares them with a
 * fresh list to decide whether the page ends. The view must be loaded before a submission, because
 * the field and the gate are created by the loading methods.
 */
#include "PVInviteBindVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {
// Also sets where the buttons start: the bind button lies at 20 + 48 + 30 = 98, so a change here
// moves everything under the field.
constexpr int kFieldHeight = 48;
} // namespace

PVInviteBindVC::PVInviteBindVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVInviteBindVC::~PVInviteBindVC() = default;

void PVInviteBindVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, FormParts::kPageColor);

    m_fieldBox = new QWidget(view);
    Animation::setBackgroundColor(m_fieldBox, Qt::white);
    m_inviteCodeTfd = new QLineEdit(m_fieldBox);
    m_inviteCodeTfd->setObjectName(QStringLiteral("inviteCodeTfd"));
    m_inviteCodeTfd->setPlaceholderText(QStringLiteral("请输入4位邀请码"));
    m_inviteCodeTfd->setFrame(false);
    m_inviteCodeTfd->setFocusPolicy(Qt::ClickFocus); // editing begins with a tap
    m_inviteCodeTfd->setFont(Font::systemFontOfSize(16));
    m_inviteCodeTfd->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));

    m_bingBtn = new QPushButton(QStringLiteral("绑定"), view);
    m_bingBtn->setObjectName(QStringLiteral("bingBtn"));
    m_bingBtn->setFocusPolicy(Qt::NoFocus);
    m_bingBtn->setFont(Font::systemFontOfSize(16));
    QPalette palette = m_bingBtn->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    m_bingBtn->setPalette(palette);
    Layer::of(m_bingBtn)->setBackgroundColor(AccountLook::kAccent);

    m_notBindBtn = new QPushButton(QStringLiteral("暂不绑定"), view);
    m_notBindBtn->setObjectName(QStringLiteral("notBindBtn"));
    m_notBindBtn->setFlat(true);
    m_notBindBtn->setFocusPolicy(Qt::NoFocus);
    m_notBindBtn->setFont(Font::systemFontOfSize(14));
    m_notBindBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(153,153,153); border: none; background: transparent; }"));
    // layoutContent returns early while no view is set, so setView has to come first.
    setView(view);
    layoutContent();
}

void PVInviteBindVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_fieldBox) return;
    const int width = page->width();
    m_fieldBox->setGeometry(0, 20, width, kFieldHeight);
    m_inviteCodeTfd->setGeometry(15, 0, width - 30, kFieldHeight);
    m_bingBtn->setGeometry(20, 20 + kFieldHeight + 30, width - 40, 40);
    m_notBindBtn->setGeometry(20, 20 + kFieldHeight + 80, width - 40, 36);
}

void PVInviteBindVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("邀请码绑定"));
    Bootstrap::addDefaultStyleWithHighlighted(m_bingBtn, true, 3);
    connect(m_bingBtn, &QPushButton::clicked, this, [this] { submitBind(m_bingBtn); });
    connect(m_notBindBtn, &QPushButton::clicked, this, [this] { notBind(m_notBindBtn); });
    // Resize events of the page reach layoutContent only through this filter; without it the
    // geometry would stay as loadView computed it.
    view()->installEventFilter(this);
    // submitBind uses the gate without a null check, so it has to exist before the first tap can
    // arrive.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

bool PVInviteBindVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVInviteBindVC::submitBind(QAbstractButton*) {
    // Length is the only check made here: 3 or 5 units typed give the message, and the return
    // comes before the gate begins, so no act is left open.
    const QString code = m_inviteCodeTfd->text();
    if (code.size() != kCodeLength) {
        StatusMessage::show(QStringLiteral("请输入正确的邀请码"));
        return;
    }
    // After a binding whose outcome is unknown, the tap waits for the bind list read again.
    if (!m_gate->begin()) return;
    UserInfoHelper* helper = UserInfoHelper::share();
    const QString userId = helper->getUserId();
    const QString password = Values::textOrEmpty(helper->getUserInfoAndBindInfo(), "pwd");
    // Taken before the request goes out, because the stored step refreshes the bind list and the
    // new house would then already be among the old ones.
    const QStringList boundBefore = AccountSupport::houseIdsOf(helper->getBindInfo());
    // A refusal with a message is an alert; one without is the error indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::ErrorIndicator,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true};
    // The stored step and the wrapper around the answer may run after the page is destroyed, so
    // they hold this guarded pointer, which then reads null.
    const QPointer<PVInviteBindVC> self(this);
    AccountReply::Steps steps;
    // The binding is made: the bind list and the door key follow it even when the page has gone.
    steps.stored = [self, userId](const QVariantMap&) {
        AccountSupport::refreshBindList(self, userId);
        AccountSupport::resetLocalDoorMsg();
    };
    steps.done = [this](const QVariantMap&) {
        ProgressHUD::dismiss(this);
        bound();
    };
    const UserAPI::Block answer = AccountReply::completion(this, rules, std::move(steps));
    // The wrapper sets or clears the snapshot before the answer is passed on. A known outcome
    // clears it, so a later read does not take an unrelated new house for this binding.
    RequestIndicator::show(UserAPI::bindVillageWithInviteCode(
        code, userId, password,
        AccountReply::endingAct(
            m_gate, [self, answer, boundBefore](const QVariant& reply, const HttpError& error) {
                // Whether the house was bound is not known: the bind list read again tells.
                if (self)
                    self->m_boundBefore =
                        RequestOutcome::unknown(error) ? std::optional(boundBefore) : std::nullopt;
                answer(reply, error);
            })));
}

void PVInviteBindVC::bound() {
    const QPointer<PVInviteBindVC> page(this);
    AccountSupport::showAlert(this, AccountSupport::kAlertTitle, QStringLiteral("恭喜你已成功绑定邀请房间"),
                              [page] {
                                  if (page) page->popToRoot();
                              });
}

void PVInviteBindVC::readAgain(ActGate::Settled settled) {
    AccountSupport::rereadBindList(this, UserInfoHelper::share()->getUserId(),
                                   [this, settled](bool read, const QVariantList& houses) {
                                       // A successful read takes the snapshot out, so it is used
                                       // once; after a failed read the member keeps its value for
                                       // the next one. With houses 12 and 15 bound before and 12,
                                       // 15 and 20 read now, 20 is the new house and ends the
                                       // page.
                                       const std::optional<QStringList> before =
                                           read ? std::exchange(m_boundBefore, std::nullopt) : m_boundBefore;
                                       // The gate is told the result on every path, before the
                                       // early return and before the alert.
                                       settled(read);
                                       if (!before) return;
                                       for (const QString& house : AccountSupport::houseIdsOf(houses)) {
                                           if (before->contains(house)) continue;
                                           // The invited house is bound: the page ends as a binding does.
                                           AccountSupport::resetLocalDoorMsg();
                                           bound();
                                           // One new house is enough; going on would show an alert
                                           // for each further one.
                                           return;
                                       }
                                   });
}

void PVInviteBindVC::notBind(QAbstractButton*) {
    popToRoot();
}

void PVInviteBindVC::popToRoot() {
    if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void PVInviteBindVC::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

/*
 * Edits the account's nickname and sends it to the server. A tap goes from submitAction to
 * changNickNameMsg, which checks the text with refusalOf, opens the act at m_gate and sends the
 * request. A success writes the alias to the user record, posts the change, relabels the profile
 * pages and pops the editor. An unknown outcome leaves the sent text in m_unknownNickname, and
 * readAgain later compares it with the alias the server holds. The gate is made in viewDidLoad, so
 * the view must be loaded before a nickname is submitted.
 */
#include "PVNickNameChangVC.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "PVUserInfoTVC.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QColor kBackground(246, 246, 246);
} // namespace

PVNickNameChangVC::PVNickNameChangVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVNickNameChangVC::~PVNickNameChangVC() = default;

// Emoji are tested first, so a text that breaks both rules gets the emoji message. Lengths count
// UTF-16 units: "小明" has 2 and passes, while a single letter or seven letters are refused.
QString PVNickNameChangVC::refusalOf(const QString& nickname) {
    if (PVValidatieTool::stringContainsEmoji(nickname)) return kEmojiRefused;
    if (PVValidatieTool::isBlank(nickname) || nickname.size() < kShortest || nickname.size() > kLongest)
        return kLengthRefused;
    // A null string means accepted; changNickNameMsg tests it with isNull.
    return {};
}

void PVNickNameChangVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, kBackground);
    QWidget* box = FormParts::whiteBox(view);
    box->setGeometry(0, 15, view->width(), 44);
    m_nickName = FormParts::plainField(box, QStringLiteral("nickName"), QStringLiteral("请输入昵称"));
    m_nickName->setGeometry(15, 0, box->width() - 30, box->height());
    m_submitBtn = FormParts::mainButton(view, QStringLiteral("确定"), QStringLiteral("submitBtn"));
    // QRect::bottom() is the last row inside the box, 15 + 44 - 1 = 58, so the button starts at
    // 89, 30 below the box's edge at 59.
    m_submitBtn->setGeometry(20, box->geometry().bottom() + 31, view->width() - 40, 40);
    setView(view);
}

void PVNickNameChangVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Animation::setBackgroundColor(view(), kBackground);
    setBackBarButton(QSize(11, 20));
    setTitle(QStringLiteral("修改昵称"));
    Bootstrap::addDefaultStyleWithHighlighted(m_submitBtn, true, 3);
    m_nickName->setText(
        Values::textOrEmpty(UserInfoHelper::share()->getUserInfo().value(QStringLiteral("alias"))));
    TextChangeFilter::install(m_nickName, [this](QLineEdit* field, const TextChangeFilter::Change& change) {
        return textFieldShouldChangeCharactersInRange(field, change);
    });
    connect(m_submitBtn, &QPushButton::clicked, this, [this] { submitAction(m_submitBtn); });
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

void PVNickNameChangVC::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    // The field takes the keyboard once the page is on screen (a hidden field cannot).
    m_nickName->setFocus(Qt::OtherFocusReason);
}

// An empty replacement is a deletion and passes first, so a full field can still be shortened.
// Otherwise 11 units in change.text pass and 12 do not. The limit is wider than kLongest: a text
// of 7 to 12 units can stand in the field and is refused at submit.
bool PVNickNameChangVC::textFieldShouldChangeCharactersInRange(QLineEdit*,
                                                               const TextChangeFilter::Change& change) {
    if (change.replacement.isEmpty()) return true;
    return change.text.size() < kFieldLimit;
}

void PVNickNameChangVC::submitAction(QAbstractButton*) {
    changNickNameMsg(m_nickName->text());
}

void PVNickNameChangVC::changNickNameMsg(const QString& text) {
    const QString refusal = refusalOf(text);
    if (!refusal.isNull()) {
        StatusMessage::show(refusal);
        return;
    }
    // After a change whose outcome is unknown, the tap waits for the profile read again.
    if (!m_gate->begin()) return;
    m_submitBtn->setEnabled(false);
    static const AccountReply::Rules rules{.loginTakenOver = true,
                                           .refusalText = AccountSupport::kTryLaterError};
    AccountReply::Steps steps;
    // This step captures the text alone and nothing of the page. The record is changed before the
    // post, so an observer that reads the alias on the notification finds the new one.
    steps.stored = [text](const QVariantMap&) {
        UserInfoHelper::share()->changeUserInfoWithObject(text, QStringLiteral("alias"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeUserInfo);
    };
    steps.done = [this, text](const QVariantMap&) {
        ProgressHUD::dismiss(this);
        changed(text);
    };
    const UserAPI::Block told = AccountReply::completion(this, rules, std::move(steps));
    const QPointer<PVNickNameChangVC> self(this);
    RequestIndicator::show(UserAPI::changeNickName(
        text, UserAPI::getUserId(), UserInfoHelper::share()->getPwd(),
        AccountReply::endingAct(m_gate, [self, told, text](const QVariant& reply, const HttpError& error) {
            // Both members are set before told runs, since its done step pops the page. A definite
            // answer clears the remembered nickname, so readAgain cannot match an older one.
            if (self) {
                // The button takes taps again whatever the answer.
                self->m_submitBtn->setEnabled(true);
                // Whether the nickname was changed is not known: the profile read again tells.
                self->m_unknownNickname = RequestOutcome::unknown(error) ? std::optional(text) : std::nullopt;
            }
            told(reply, error);
        })));
}

void PVNickNameChangVC::showOnProfiles(const QString& nickname) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    for (ViewController* page : nav->viewControllers())
        if (auto* profile = qobject_cast<PVUserInfoTVC*>(page))
            if (QLabel* label = profile->nickNameLblOutlet()) label->setText(nickname);
}

void PVNickNameChangVC::changed(const QString& nickname) {
    showOnProfiles(nickname);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void PVNickNameChangVC::readAgain(ActGate::Settled settled) {
    AccountSupport::rereadProfile(this, [this, settled](bool read, const QVariantMap& user) {
        // A read that worked takes the remembered nickname and clears it; a failed read leaves it
        // for the next one.
        const std::optional<QString> sent =
            read ? std::exchange(m_unknownNickname, std::nullopt) : m_unknownNickname;
        settled(read);
        if (!read) return;
        // With nothing remembered, sent is nullopt and equals no string, not even an empty alias,
        // so the labels are updated and the editor stays.
        const QString nickname = Values::textOrEmpty(user.value(QStringLiteral("alias")));
        // The server holds the nickname sent: it was changed, and is not sent twice.
        if (sent == nickname)
            changed(nickname);
        else
            showOnProfiles(nickname);
    });
}

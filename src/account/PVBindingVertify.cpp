/*
 * Binds one house that is already fixed in m_houseDic: its texts are shown, an SMS code is
 * requested for it, and the binding is sent with that code and the session id from the code
 * request. A tap on the bind button enters the gate, then waits a short delay during which the
 * resident can still cancel, and only then sends. When the outcome stays unknown, the house is
 * remembered and the bind list read again decides whether the page ends as after a success.
 * Leaving through popView() first reloads the village pages, so that they show the new binding.
 */
#include "PVBindingVertify.h"

#include "AccountReply.h"
#include "AccountSupport.h"
#include "FormParts.h"
#include "PVVillageManagerVC.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QPointer>
#include <memory>
#include <utility>

namespace {

// A row's title and its value (a label or a field) at the row's top.
void placeRow(QWidget* title, QWidget* value, int top, int valueWidth) {
    // The title fills the space from its own left edge to the field's, so the two meet without
    // overlapping.
    title->setGeometry(FormParts::kTitleX, top, FormParts::kFieldX - FormParts::kTitleX,
                       FormParts::kRowHeight);
    value->setGeometry(FormParts::kFieldX, top, valueWidth, FormParts::kRowHeight);
}
} // namespace

PVBindingVertify::PVBindingVertify(QObject* parent)
    : PVBaseViewController(parent) {}

PVBindingVertify::~PVBindingVertify() = default;

// Only creates the widgets; their places come from layoutContent(). The object names matter beyond
// lookup from outside, because layoutContent() finds the titles by them and uses the result
// without a null check.
void PVBindingVertify::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, FormParts::kPageColor);

    m_houseBox = FormParts::whiteBox(view);
    FormParts::titleLabel(m_houseBox, QStringLiteral("小区"))->setObjectName(QStringLiteral("villageTitle"));
    m_villageLabel = FormParts::titleLabel(m_houseBox, QString());
    m_villageLabel->setObjectName(QStringLiteral("villageLabel"));
    FormParts::line(m_houseBox);
    FormParts::titleLabel(m_houseBox, QStringLiteral("房间"))->setObjectName(QStringLiteral("houseTitle"));
    m_houseLabel = FormParts::titleLabel(m_houseBox, QString());
    m_houseLabel->setObjectName(QStringLiteral("houseLabel"));
    for (QLabel* value : {m_villageLabel.data(), m_houseLabel.data()})
        FormParts::setColors(value, FormParts::kInk);

    m_codeBox = FormParts::whiteBox(view);
    FormParts::titleLabel(m_codeBox, QStringLiteral("手机号码"))->setObjectName(QStringLiteral("phoneTitle"));
    m_phoneNumTf = FormParts::plainField(m_codeBox, QStringLiteral("phoneNumTf"),
                                         QStringLiteral("请输入物业登记的手机号码"));
    FormParts::line(m_codeBox);
    FormParts::titleLabel(m_codeBox, QStringLiteral("验证码"))->setObjectName(QStringLiteral("codeTitle"));
    m_vertifyCodeTf =
        FormParts::plainField(m_codeBox, QStringLiteral("vertifyCodeTf"), QStringLiteral("请输入验证码"));
    m_sendMsgBtn = FormParts::sendCodeButton(m_codeBox);

    m_bindBtn = FormParts::mainButton(view, QStringLiteral("绑定"), QStringLiteral("bindBtn"));

    setView(view);
    // Has to follow setView(), since layoutContent() returns at once while no view is loaded.
    layoutContent();
}

// Runs once when the view is built and again on each resize that eventFilter() sees, so positions
// depend on nothing but the page's current width.
void PVBindingVertify::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_houseBox) return;
    const int width = page->width();
    // Leaves the same margin at the right edge as the titles have at the left.
    const int valueWidth = width - FormParts::kFieldX - FormParts::kTitleX;
    m_houseBox->setGeometry(0, 0, width, 2 * FormParts::kRowHeight);
    placeRow(m_houseBox->findChild<QLabel*>(QStringLiteral("villageTitle")), m_villageLabel, 0, valueWidth);
    placeRow(m_houseBox->findChild<QLabel*>(QStringLiteral("houseTitle")), m_houseLabel,
             FormParts::kRowHeight, valueWidth);
    m_codeBox->setGeometry(0, 2 * FormParts::kRowHeight + FormParts::kBoxGap, width,
                           2 * FormParts::kRowHeight);
    placeRow(m_codeBox->findChild<QLabel*>(QStringLiteral("phoneTitle")), m_phoneNumTf, 0, valueWidth);
    // The code field gives up the button's width and one more margin. It ends at the width less
    // kSendWidth and twice kTitleX, and the button starts one kTitleX further right.
    placeRow(m_codeBox->findChild<QLabel*>(QStringLiteral("codeTitle")), m_vertifyCodeTf,
             FormParts::kRowHeight, valueWidth - FormParts::kSendWidth - FormParts::kTitleX);
    m_sendMsgBtn->setGeometry(width - FormParts::kSendWidth - FormParts::kTitleX, FormParts::kRowHeight + 7,
                              FormParts::kSendWidth, 30);
    // Both boxes hold a line with this name, so it is searched within each box and not from the
    // page.
    for (QWidget* box : {m_houseBox.data(), m_codeBox.data()})
        box->findChild<QWidget*>(QStringLiteral("rowLine"))
            ->setGeometry(FormParts::kTitleX, FormParts::kRowHeight - 1, width - FormParts::kTitleX, 1);
    // QRect::bottom() is one less than the real lower edge, hence the 1; the 30 is the gap. A box
    // at 100 with a height of 88 has bottom() 187, which puts the button at 218.
    m_bindBtn->setGeometry(20, m_codeBox->geometry().bottom() + 1 + 30, width - 40, 36);
}

// The resize is only observed: the event is passed on to the base, whose result decides whether it
// goes further.
bool PVBindingVertify::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVBindingVertify::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定房间"));
    // The house is read into the labels once, here, so m_houseDic has to be set before the view
    // loads. A later change would reach the requests but not the texts.
    m_villageLabel->setText(Values::textOrEmpty(m_houseDic, "des"));
    m_houseLabel->setText(Values::textOrEmpty(m_houseDic, "det"));
    Bootstrap::addDefaultStyleWithHighlighted(m_sendMsgBtn, false, 4, QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    Bootstrap::addDefaultStyleWithHighlighted(m_bindBtn, true, 18);

    // viewWillAppear() and viewWillDisappear() use the countdown without a null check and rely on
    // its being made here.
    m_countdown = new SmsCountdown(m_sendMsgBtn, this);
    connect(m_sendMsgBtn, &QPushButton::clicked, this, [this] { verifyCodeAction(m_sendMsgBtn); });
    connect(m_bindBtn, &QPushButton::clicked, this, [this] { binding(m_bindBtn); });
    view()->installEventFilter(this);
    // Needed before the first tap on the bind button, since binding() calls it unchecked.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        AccountSupport::kNoNetwork);
}

void PVBindingVertify::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Back from a page that covered it: the wait goes on with the time left, or has ended.
    m_countdown->resume();
}

void PVBindingVertify::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // The counterpart of resume() in viewWillAppear().
    m_countdown->pause();
}

// --- the SMS code ---

void PVBindingVertify::verifyCodeAction(QAbstractButton*) {
    const QString phone = m_phoneNumTf->text();
    if (!PVValidatieTool::isPhone(phone)) {
        StatusMessage::show(QStringLiteral("请输入正确的手机号码！"));
        return;
    }
    // A refusal with a message is an alert; a failure and one without are the error indicator.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{.failure = Tell::ErrorIndicator,
                                           .refusal = Tell::Alert,
                                           .refusalWithoutMsg = Tell::ErrorIndicator,
                                           .loginTakenOver = true};
    RequestIndicator::show(UserAPI::getVerifyCodeWithUserId(
        UserAPI::getUserId(), AccountSupport::fieldOf(m_houseDic.value(QStringLiteral("hid"))), phone,
        QStringLiteral("0"), AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
            // Kept for sendQuest(). A further code replaces it, so the binding goes out with the
            // session of the last code request that succeeded.
            m_sessionId = m_countdown->codeSent(envelope);
        })));
}

void PVBindingVertify::timerUpdate() {
    m_countdown->timerUpdate();
}

// --- binding ---

void PVBindingVertify::binding(QAbstractButton*) {
    if (PVValidatieTool::isBlank(m_vertifyCodeTf->text())) {
        StatusMessage::show(QStringLiteral("验证码不能为空"));
        return;
    }
    // After a binding whose outcome is unknown, the tap waits for the bind list read again.
    if (!m_gate->begin()) return;
    // Three ways switch it on again: a cancel during the delay, the notDone step after a failure
    // or refusal, and bound().
    m_bindBtn->setEnabled(false);
    // The resident's 取消 before the binding goes stops it: nothing was sent, the state is known.
    const auto stopped = std::make_shared<bool>(false);
    // The cancel callback and the timer both run after this method has returned, so the flags are
    // shared between them instead of living on the stack. Whichever runs first wins: a cancel
    // before the delay ends sets stopped, and the timer then returns without sending; once sent is
    // set, the cancel does nothing.
    const auto sent = std::make_shared<bool>(false);
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus,
                      [self = QPointer<PVBindingVertify>(this), stopped, sent] {
                          if (!self || *sent || *stopped) return;
                          *stopped = true;
                          self->m_bindBtn->setEnabled(true);
                          // Closes the act that begin() opened. Nothing went out, so there is no
                          // outcome to look up in the bind list.
                          self->m_gate->accepted();
                      });
    AccountSupport::endEditing();
    Timer::after(kSendDelaySeconds, this, [this, stopped, sent] {
        // A cancel does not stop the timer; it still fires and ends here.
        if (*stopped) return;
        *sent = true;
        sendQuest();
    });
}

// Expects the gate to have been entered by binding(), because the reply's handler ends that act.
void PVBindingVertify::sendQuest() {
    m_userId = UserAPI::getUserId();
    // Every refusal, code 400 too, is an alert with the server's message.
    using Tell = AccountReply::Tell;
    static const AccountReply::Rules rules{
        .failure = Tell::ErrorIndicator, .refusal = Tell::Alert, .refusalWithoutMsg = Tell::Alert};
    AccountReply::Steps steps;
    // The binding is made: the bind list and the door key follow it even when the page has gone.
    steps.stored = [self = QPointer<PVBindingVertify>(this), userId = m_userId](const QVariantMap&) {
        AccountSupport::refreshBindList(self, userId);
        AccountSupport::resetLocalDoorMsg();
    };
    // Captures the page itself, as notDone does, and relies on completion() to run it only while
    // the page exists. The stored step must not assume this and so holds a guarded pointer and its
    // own copy of the user id.
    steps.done = [this](const QVariantMap&) { bound(); };
    // The button takes a new try after every failure and refusal.
    steps.notDone = [this] { m_bindBtn->setEnabled(true); };
    // Without a code requested earlier the id is null and goes out as an invalid variant, not as
    // an empty text.
    const QVariant session = m_sessionId.isNull() ? QVariant() : QVariant(m_sessionId);
    // Taken once for both uses, so the house remembered after a lost answer is the one that was
    // sent.
    const QVariant house = AccountSupport::fieldOf(m_houseDic.value(QStringLiteral("hid")));
    // The steps are moved away here, so they have to be complete by this point.
    const UserAPI::Block answer = AccountReply::completion(this, rules, std::move(steps));
    RequestIndicator::show(UserAPI::subAccountBindingWithId(
        m_userId, house, m_vertifyCodeTf->text(), session,
        AccountReply::endingAct(m_gate, [self = QPointer<PVBindingVertify>(this), house,
                                         answer](const QVariant& reply, const HttpError& error) {
            // Whether the house was bound is not known: the bind list read again tells.
            if (self)
                self->m_unknownHouse =
                    RequestOutcome::unknown(error) ? std::optional(house.toString()) : std::nullopt;
            answer(reply, error);
        })));
}

// Works on m_unknownHouse through its address, so it sees what the reply's handler stored there.
void PVBindingVertify::readAgain(ActGate::Settled settled) {
    // A house bound meanwhile ends the page as a binding does.
    AccountSupport::rereadAfterBinding(this, &m_unknownHouse, std::move(settled), [this] { bound(); });
}

void PVBindingVertify::bound() {
    m_countdown->stop();
    m_sendMsgBtn->setEnabled(true);
    // After a success notDone does not run, so the button is switched on here.
    m_bindBtn->setEnabled(true);
    ProgressHUD::dismiss(this);
    // The page may be destroyed before the alert is answered.
    const QPointer<PVBindingVertify> self(this);
    AccountSupport::showAlert(this, AccountSupport::kAlertTitle, QStringLiteral("恭喜你已成功绑定该房间"),
                              [self] {
                                  if (self) self->popView();
                              });
}

// Refreshes for the user id given by the caller, which need not be the one kept in m_userId.
void PVBindingVertify::getUserBindInfoWithUserId(const QString& userId) {
    AccountSupport::refreshBindList(this, userId);
}

void PVBindingVertify::popView() {
    // Comes before the check below, so the village pages are reloaded even when this page does not
    // pop.
    AccountSupport::reloadPages<PVVillageManagerVC>(this);
    NavigationController* nav = navigationController();
    // A pop removes the topmost page. If another page lies over this one, popping would take away
    // that page instead, so nothing is popped then.
    if (nav && PageInFront::shows(this)) nav->popViewControllerAnimated(true);
}

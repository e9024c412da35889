/*
 * Takes a feedback text and a phone number, checks them and sends them once. submitAction
 * validates, passes m_gate and records the send in m_doubt; the reply then goes to handleReply,
 * which ends in filed on success or enables the button again. When the outcome is unknown,
 * readAgain compares the server's list with the sent text and may reach filed by that second path.
 * filed shows the success message and, half a second later, popView refreshes the list page and
 * returns to it.
 */
#include "PVFeedbackViewController.h"

#include "PVFeedbackListViewController.h"
#include "PropertyLook.h"
#include "WebPageSupport.h"
#include "account/AccountReply.h"
#include "account/AccountSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/TextChangeFilter.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/PVValidatieTool.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include "platform/ui/controls/TextViewChanges.h"
#include <QLabel>
#include <QLineEdit>

#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <utility>

namespace {
constexpr int kFeedbackFormMargin = 15;
constexpr int kMinText = 6;
const QColor kBoxBorder = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
const QColor kPhoneColour = QColor::fromRgbF(0.502f, 0.502f, 0.502f);

// isDigit also accepts digits of other scripts, such as the full-width "１", so characters above
// 0x7f are turned down separately. An empty text passes, because its length is not judged here.
bool allDigits(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7f) return false;
    return true;
}
} // namespace

PVFeedbackViewController::PVFeedbackViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVFeedbackViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    PropertyLook::filled(view, PropertyLook::stripColor())->setGeometry(view->rect());
    const int width = Screen::width() - 2 * kFeedbackFormMargin;

    m_mTextView = new QPlainTextEdit(view);
    m_mTextView->setObjectName(QStringLiteral("mTextView"));
    m_mTextView->setGeometry(kFeedbackFormMargin, 15, width, 150);
    m_mTextView->setFont(Font::systemFontOfSize(14));
    m_mTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; border-radius: 4px; }")
            .arg(kBoxBorder.name()));
    // Created after the text box, so it is stacked above it; the box's white background would
    // otherwise cover the placeholder.
    m_holderLabel =
        PropertyLook::placeholder(view, "holderLabel", QRect(kFeedbackFormMargin + 6, 22, width - 12, 40));

    auto* phoneCaption = PropertyLook::label(view, 14, PropertyLook::textColor());
    phoneCaption->setText(QStringLiteral("联系电话"));
    phoneCaption->setGeometry(kFeedbackFormMargin, 180, 70, 40);
    m_phoneTextField = new QLineEdit(view);
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setGeometry(kFeedbackFormMargin + 70, 180, width - 70, 40);
    m_phoneTextField->setFont(Font::systemFontOfSize(14));

    m_submitBtn = new QPushButton(QStringLiteral("提交"), view);
    m_submitBtn->setObjectName(QStringLiteral("submitBtn"));
    m_submitBtn->setGeometry(kFeedbackFormMargin, 250, width, 40);
    // A click on the button does not take the focus from the field being edited.
    m_submitBtn->setFocusPolicy(Qt::NoFocus);
    // Rounded to half its height.
    m_submitBtn->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(255,192,0); color: white; border: none; border-radius: 20px; }"
        "QPushButton:disabled { background: rgb(204,204,204); }"));
    setView(view);
}

void PVFeedbackViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    m_holderLabel->setText(kPlaceholder);
    // The stored number is put in before the filter is installed, so the filter deals only with
    // later changes.
    m_phoneTextField->setText(UserInfoHelper::share()->getPhoneNum());
    PropertyLook::setTextColor(m_phoneTextField, kPhoneColour);
    // A deletion has an empty replacement and passes, so a full field can still be shortened.
    // Other changes pass only while change.text is shorter than kMaxPhone.
    TextChangeFilter::install(m_phoneTextField, [](QLineEdit*, const TextChangeFilter::Change& change) {
        return change.replacement.isEmpty() || change.text.size() < kMaxPhone;
    });
    connect(m_phoneTextField, &QLineEdit::returnPressed, m_phoneTextField, &QWidget::clearFocus);
    connect(m_mTextView, &QPlainTextEdit::textChanged, this, &PVFeedbackViewController::textViewDidChange);
    connect(m_submitBtn, &QPushButton::clicked, this, [this] { submitAction(m_submitBtn); });
    // The gate uses readAgain to find out whether an earlier send arrived. It has to exist before
    // refresh is called on it below, and before submitAction asks it to begin.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        WebPageSupport::kNetworkTip);
    // What the list holds before the first send: a tap before this read has ended waits for it.
    m_gate->refresh();
}

// A change that adds text is kept only when the text held fewer than 70 characters before it;
// deletions always stay. A Return ends editing; its line break enters the text by the same rule.
void PVFeedbackViewController::textViewDidChange() {
    const QString text = m_mTextView->toPlainText();
    // textChanged does not say what changed, so the change is worked out from the last accepted
    // text, the present text and the cursor position.
    const TextChangeFilter::Change change =
        TextChangeFilter::changeBetween(m_lastText, text, m_mTextView->textCursor().position());
    if (change.replacement == QStringLiteral("\n")) TextViewChanges::endEditing(m_mTextView);
    // The length before the change decides: with 69 characters a paste of 5 is kept and gives 74,
    // which submitAction later refuses as over 70. With 70 characters already there, one more is
    // undone.
    if (text.size() > m_lastText.size() && m_lastText.size() >= kMaxText) {
        // setPlainText emits textChanged, which would call this method again from within itself.
        const QSignalBlocker blocker(m_mTextView);
        m_mTextView->setPlainText(m_lastText);
        // setPlainText leaves the cursor at the start, so it is moved back to the end, where
        // typing can go on.
        m_mTextView->moveCursor(QTextCursor::End);
        return;
    }
    // Reached only for accepted changes, so m_lastText remains the text to go back to.
    m_lastText = text;
    m_holderLabel->setText(text.isEmpty() ? kPlaceholder : QString());
}

void PVFeedbackViewController::submitAction(QAbstractButton*) {
    const QString text = m_mTextView->toPlainText();
    const QString phone = m_phoneTextField->text();
    QString refusal;
    // The first check that fails gives the message. Blank text is tested before the length, so
    // three spaces bring the request to enter something, not the one about 6 to 70 characters.
    if (PVValidatieTool::stringContainsEmoji(text))
        refusal = QStringLiteral("输入内容不能含有表情");
    else if (PVValidatieTool::isBlank(text))
        refusal = QStringLiteral("请输入反馈内容");
    else if (text.size() < kMinText || text.size() > kMaxText)
        refusal = QStringLiteral("请输入6～70个字符");
    else if (!PVValidatieTool::isPhone(phone) || !allDigits(phone))
        refusal = QStringLiteral("请输入正确的手机号码");
    if (!refusal.isEmpty()) {
        StatusMessage::show(refusal);
        return;
    }
    // After a send whose outcome is unknown, the tap waits for the feedback read again.
    if (!m_gate->begin()) return;
    // Disabled only after the checks and the gate have let the tap through, so a refused tap
    // leaves the button usable. handleReply enables it again when the send fails.
    m_submitBtn->setEnabled(false);
    // Gives m_doubt the test for recognising this message in the server's list, namely equal
    // "content". It is set before the request goes out, so it is in place whenever the reply or a
    // later read needs it.
    m_doubt.sent(
        [text](const QVariantMap& listed) { return Values::textOrEmpty(listed, "content") == text; });
    const QPointer<PVFeedbackViewController> self(this);
    RequestIndicator::show(UserAPI::feedbackWithUserId(
        UserInfoHelper::share()->getUserId(), text, phone,
        AccountReply::endingAct(m_gate, [self](const QVariant& reply, const HttpError& error) {
            if (self) {
                // Whether the feedback was filed is not known: the list read again tells.
                if (RequestOutcome::unknown(error))
                    self->m_doubt.unknown();
                else
                    self->m_doubt.answered();
                // Runs after m_doubt has been updated, so the doubt is already recorded when the
                // button becomes usable again.
                self->handleReply(reply, error);
            } else if (error) {
                // Without a page there is no button or doubt left to update, so only the error
                // message remains to be shown.
                ProgressHUD::showError(UserAPI::processErrorMessage(error));
            }
        })));
}

// Each path except success enables the button again for another try. After success it stays
// disabled, so the same text cannot be sent again during the half second before the page closes.
void PVFeedbackViewController::handleReply(const QVariant& reply, const HttpError& error) {
    if (error) {
        m_submitBtn->setEnabled(true);
        ProgressHUD::showError(UserAPI::processErrorMessage(error));
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        filed();
        return;
    }
    m_submitBtn->setEnabled(true);
    if (code == ReplyEnvelope::LoginTakenOver) {
        // The busy indicator is taken away before the login alert is shown.
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    // The server's own message is preferred; the general text stands in when "msg" is missing or
    // null.
    const QVariant message = reply.toMap().value(QStringLiteral("msg"));
    ProgressHUD::showError(Foundation::isNil(message) ? QStringLiteral("出错了，请稍后再试")
                                                      : Foundation::textOf(message));
}

void PVFeedbackViewController::filed() {
    ProgressHUD::showSuccess(QStringLiteral("提交成功，感谢你的反馈"));
    Timer::after(0.5, this, [this] { popView(); });
}

// Reads the feedback list for the gate and lets m_doubt judge it. A successful read passes on the
// rows, even if there are none; a failed read passes nullopt, so "no feedback listed" is not mixed
// up with "not known".
void PVFeedbackViewController::readAgain(ActGate::Settled settled) {
    UserAPI::getFeedbackListWithUserId(
        UserAPI::getUserId(),
        AccountSupport::quietRead(this, [this, settled](bool read, const QVariantMap& envelope) {
            // A failed read keeps a send in doubt: the next tap reads again. With nothing in doubt (the
            // read as the form opens) it shuts nothing.
            const ActDoubt::Settled doubt = m_doubt.settle(
                read ? std::optional(Values::list(envelope, ReplyEnvelope::Result)) : std::nullopt);
            // The gate hears false only for the verdict Unknown, and it is told before filed
            // starts the way back.
            settled(doubt.verdict != ActDoubt::Verdict::Unknown);
            // The server holds feedback the send made: it was filed, and is not sent twice.
            if (doubt.verdict == ActDoubt::Verdict::WentThrough) filed();
        }));
}

void PVFeedbackViewController::popView() {
    NavigationController* navigation = navigationController();
    // The page may have left its navigation stack during the half second since filed, and then
    // there is nothing to pop.
    if (!navigation) return;
    for (ViewController* page : navigation->viewControllers()) {
        if (auto* list = qobject_cast<PVFeedbackListViewController*>(page)) {
            // The list page loads by itself only when its view is first loaded, so it is told here
            // to fetch the new message before this page is popped.
            list->loadData();
            navigation->popViewControllerAnimated(true);
            return;
        }
    }
}

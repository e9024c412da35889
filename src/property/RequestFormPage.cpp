/*
 * Lays out a request form and takes a tap on submit through the checks, the gate and the request,
 * to an answer or a second look at the list. submit() notes in m_doubt what is sent, the request's
 * completion marks it answered or unknown, and readAgain() settles it against the records then on
 * the list. Both m_gate and m_doubt are set up in viewDidLoad(), and submit() sends nothing
 * without the gate. The text box and the photo row come from build helpers, which have to run
 * before the handlers that use their widgets.
 */
#include "RequestFormPage.h"

#include "PropertyForm.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "account/AccountSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestOutcome.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <utility>

RequestFormPage::RequestFormPage(Parts parts, QObject* parent)
    : PVBaseViewController(parent)
    , m_parts(std::move(parts)) {}

void RequestFormPage::loadView() {
    const PropertyLook::ScrollPage page =
        PropertyLook::scrollPage("baseScrollView", PropertyLook::stripColor());
    m_baseScrollView = page.scrollView;
    QWidget* content = m_baseScrollView->contentView();
    // buildContent() places the page's parts and returns the height they need, so the content gets
    // its size only here, and the scroll area's content size is taken from it afterwards.
    content->resize(Screen::width(), buildContent(content));
    m_baseScrollView->setContentSize(content->size());
    setView(page.view);
}

void RequestFormPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); });
    // Runs before listedAs() is asked for its keys, so a page's listedAs() may read widgets that
    // loadUI() sets up.
    loadUI();
    // A record is known by the fields the form sends as the list shows them, and its time.
    m_doubt = ActDoubt(ActDoubt::byFields(listedAs().keys() << QStringLiteral("time")));
    // What the list holds before the first submit: a tap before this read has ended waits for it.
    m_gate->refresh();
}

void RequestFormPage::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    // Only a page that asked for the toolbar touches its setting; viewWillDisappear() tests the
    // same flag, so the two calls stay paired.
    if (m_parts.keyboardToolbar) KeyboardManager::shared()->setAutoToolbarEnabled(true);
}

void RequestFormPage::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // The manager is shared beyond this page, so what viewWillAppear() switched on is switched off
    // again.
    KeyboardManager::shared()->setEnabled(false);
    if (m_parts.keyboardToolbar) KeyboardManager::shared()->setAutoToolbarEnabled(false);
}

void RequestFormPage::keyboardHide() {
    AccountSupport::endEditing();
}

// --- the text ---

void RequestFormPage::buildTextBox(QWidget* parent, const char* textName, int height, const char* hintName) {
    const int width = Screen::width();
    m_textView = new QPlainTextEdit(parent);
    m_textView->setObjectName(QString::fromLatin1(textName));
    m_textView->setGeometry(PropertyForm::kMargin, 10, width - 2 * PropertyForm::kMargin, height);
    m_textView->setFont(Font::systemFontOfSize(14));
    m_textView->setFrameShape(QFrame::NoFrame);
    // The hint starts 6 points right of and 6 below the box's corner (16 against 10) and is 12
    // narrower, which leaves 6 free on each side.
    m_placeholderLabel = PropertyLook::placeholder(
        parent, hintName, QRect(PropertyForm::kMargin + 6, 16, width - 2 * PropertyForm::kMargin - 12, 40));
}

// Needs buildTextBox() first, since the label and the text view made there are used without a
// test.
void RequestFormPage::setUpTextBox(qreal cornerRadius) {
    m_placeholderLabel->setEnabled(false);
    m_placeholderLabel->setText(m_parts.placeholder);
    PropertyLook::frame(m_textView, cornerRadius);
    connect(m_textView, &QPlainTextEdit::textChanged, this, &RequestFormPage::textViewDidChange);
}

void RequestFormPage::textViewDidChange() {
    // The hint is emptied, not hidden. The text is not trimmed, so a single space already removes
    // the hint.
    m_placeholderLabel->setText(m_textView->toPlainText().isEmpty() ? m_parts.placeholder : QString());
}

// --- the photos ---

void RequestFormPage::buildPhotoRow(QWidget* parent, const QRect& frame, const PhotoSlots::Look& look,
                                    std::function<int()> limit) {
    m_addPictureBtn = new QPushButton(parent);
    m_addPictureBtn->setObjectName(QStringLiteral("addPictureBtn"));
    // Without focus of its own, the button does not take the keyboard focus from the text box when
    // tapped.
    m_addPictureBtn->setFocusPolicy(Qt::NoFocus);
    m_addPictureBtn->setFlat(true);
    m_addPictureBtn->setIcon(QIcon(Image::named(QStringLiteral("repair_addImage"))));
    m_addPictureBtn->setIconSize(frame.size());
    m_addPictureBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_addPictureBtn->setGeometry(frame);
    m_addPictureBtn->show();
    connect(m_addPictureBtn, &QPushButton::clicked, this, &RequestFormPage::offerPhotoSources);
    // Comes after the button, which the slots are built around. Until this line has run, the photo
    // getters give their fallback values.
    m_photos = new PhotoSlots(m_addPictureBtn, look, std::move(limit), this);
}

// Can be asked before buildPhotoRow() has run: there are no photos then, and addButtonLeft()
// likewise gives the configured left edge.
QList<QImage> RequestFormPage::imageArry() const {
    return m_photos ? m_photos->images() : QList<QImage>();
}

QImage RequestFormPage::chooseImg() const {
    return m_photos ? m_photos->lastThumbnail() : QImage();
}

int RequestFormPage::addButtonLeft() const {
    return m_photos ? m_photos->addButtonLeft() : m_parts.firstPhotoLeft;
}

// Needs the photo row, unlike the getters above; the add button that leads here is made in the
// same method as m_photos.
void RequestFormPage::offerPhotoSources() {
    m_photos->offerSources();
}

void RequestFormPage::saveImage(const QImage& image) {
    m_photos->add(image);
}

void RequestFormPage::closeIconAction(QAbstractButton* sender) {
    m_photos->remove(sender);
}

// --- the house or village ---

void RequestFormPage::getUserBindInfoWithUserId(const QString& userId) {
    // The answer may come after the page has been destroyed; the guarded pointer is then null and
    // the answer is dropped.
    const QPointer<RequestFormPage> self(this);
    PropertyListPage::loadBindList(this, userId, [self](bool ok, const QVariantList& houses) {
        if (self) self->bindListLoaded(ok, houses);
    });
}

// --- sending ---

void RequestFormPage::submit() {
    // Checked before the gate is asked, so a form that fails a check neither begins an act nor
    // disables the button.
    const QString failing = firstFailingCheck();
    if (!failing.isEmpty()) {
        StatusMessage::show(failing);
        return;
    }
    // After a submit whose outcome is unknown, the tap waits for the list read again.
    if (!m_gate || !m_gate->begin()) return;
    m_submitBtn->setEnabled(false);
    // A copy taken at the tap: the record is later compared with what was sent, even if the form
    // has been edited since.
    const QVariantMap sent = listedAs();
    m_doubt.sent([sent](const QVariantMap& listed) {
        // Values are compared as text, so a number 3 in the list matches "3" from the form. A
        // field the record lacks reads as empty and matches only an empty one.
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            if (listed.value(it.key()).toString() != it.value().toString()) return false;
        return true;
    });
    // send() comes after m_doubt was told of the submit, so that the completion marks this submit
    // and not an earlier state.
    RequestIndicator::show(send());
}

UserAPI::Block RequestFormPage::sendCompletion(const AccountReply::Rules& rules, const QString& doneText) {
    // Kept because filed() shows the same text when the success is learnt from the list and not
    // from the answer.
    m_doneText = doneText;
    const QPointer<RequestFormPage> self(this);
    const UserAPI::Block tell =
        PropertyListPage::sendCompletion(this, m_submitBtn, rules, doneText, [this] { popView(); });
    return AccountReply::endingAct(m_gate, [self, tell](const QVariant& reply, const HttpError& error) {
        // Whether the record was filed is not known: the list read again tells.
        if (self && RequestOutcome::unknown(error))
            self->m_doubt.unknown();
        else if (self)
            self->m_doubt.answered();
        // Called last, with the doubt already updated, because a success leads on to popView(). It
        // runs whether or not the page still exists.
        tell(reply, error);
    });
}

void RequestFormPage::readAgain(ActGate::Settled settled) {
    const QPointer<RequestFormPage> self(this);
    readList([self, settled](const QVariant& reply, const HttpError& error) {
        if (!self) return;
        // With a transport error the reply is not looked at, and the records below stay unset.
        const int code = error ? -1 : ReplyEnvelope::code(reply);
        if (code == ReplyEnvelope::LoginTakenOver) UIAlertTool::showLoginOutAlertView(self, {}, {}, true);
        // Unset means that the list could not be read, which settle() has to tell apart from a
        // list that was read and is empty.
        std::optional<QVariantList> records;
        // The key is used twice: the reply's result is a map that holds the list under the same
        // name.
        if (code == ReplyEnvelope::Success)
            records = Values::list(reply.toMap().value(ReplyEnvelope::Result).toMap(), ReplyEnvelope::Result);
        // A failed read keeps a submit in doubt: the next tap reads again. With nothing in doubt (the
        // read as the form opens) it shuts nothing.
        const ActDoubt::Settled doubt = self->m_doubt.settle(records);
        // Reached after a failed read and a refused login too, so the gate gets its answer as long
        // as the page exists.
        settled(doubt.verdict != ActDoubt::Verdict::Unknown);
        // The server holds a record the submit made: it was filed, and is not sent twice.
        if (doubt.verdict == ActDoubt::Verdict::WentThrough) self->filed();
    });
}

void RequestFormPage::filed() {
    // The button stays disabled through the wait before popView(), so no second submit can start
    // from it.
    m_submitBtn->setEnabled(false);
    ProgressHUD::showSuccess(m_doneText, 1.0);
    Timer::after(0.5, this, [this] { popView(); });
}

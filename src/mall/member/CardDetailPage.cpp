/*
 * Shows one card and lets the user delete it. loadView builds the common frame around the parts
 * added by buildCard, and viewDidLoad sets up the gate and then reads the card, whose reply fills
 * the labels through fillCommon and fillCard. A deletion goes from the alert through the gate to
 * the server. If its outcome is refused or unknown, the gate has the card read again, and
 * m_deleteLost and m_gone carry what is known between the two replies. Both requests name the card
 * by m_cardCidStr, which has to be set before the view loads.
 */
#include "CardDetailPage.h"

#include "CardRecord.h"
#include "MallPageSupport.h"
#include "PVNewPaymentVC.h"
#include "PVSJJieShaoViewController.h"
#include "PVSJXiangViewController.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/QRCode.h"
#include "platform/ui/views/Screen.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

namespace {
constexpr int kPageMargin = 10;
constexpr int kLogoSize = 56;
const QString kNoInstructions = QStringLiteral("无");
// The merchant button's title starts after the logo's room.
const QString kCompanyPrefix = QStringLiteral("           ");
// How long a refusal's text shows before the card is read again.
constexpr double kFailureSeconds = 1.0;

// "allowed" in the label's own colour, "not allowed" in red.
void showRule(QLabel* label, bool allowed, const std::pair<QString, QString>& texts) {
    label->setText(allowed ? texts.first : texts.second);
    // The colour is set in both cases because the same label is filled again after a later read:
    // one left red must turn dark when the rule now allows the use.
    MallPageSupport::setTextColour(label, allowed ? QColor(51, 51, 51) : CardDetailPage::kNotAllowed);
}
} // namespace

CardDetailPage::CardDetailPage(QObject* parent)
    : PVBaseViewController(parent) {}

CardDetailPage::~CardDetailPage() = default;

// The pay code's grouping, one rule for both.
QString CardDetailPage::getPaymentStr(const QString& pwd) {
    return PVNewPaymentVC::getPaymentStr(pwd);
}

QPixmap CardDetailPage::qrPicture(const QString& text) {
    return QPixmap::fromImage(QRCode::image(text, QRCode::Level::M, kQRCodeSize));
}

// A scroll view with the white card: the logo, the merchant's name and phone buttons at the top,
// the page's own parts, then the rules, the instructions and the introduction button.
void CardDetailPage::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_myScrollView = new ScrollView(view);
    m_myScrollView->setObjectName(QStringLiteral("myScrollView"));
    m_myScrollView->setGeometry(kPageMargin, kPageMargin, width - 2 * kPageMargin,
                                view->height() - 2 * kPageMargin);
    // The card gets its frame only at the end of this method, since its height depends on where
    // buildCard stops.
    m_baseView = new QWidget(m_myScrollView->contentView());
    m_baseView->setObjectName(QStringLiteral("baseView"));
    Layer::of(m_baseView)->setBackgroundColor(Qt::white);
    const int cardWidth = width - 2 * kPageMargin;
    m_logoImage = new QLabel(m_baseView);
    m_logoImage->setObjectName(QStringLiteral("logoImage"));
    m_logoImage->setScaledContents(true);
    m_logoImage->setGeometry(kPageMargin, kPageMargin, kLogoSize, kLogoSize);
    m_commpanyBtn = new QPushButton(m_baseView);
    m_commpanyBtn->setObjectName(QStringLiteral("commpanyBtn"));
    m_commpanyBtn->setFlat(true);
    m_commpanyBtn->setFocusPolicy(Qt::NoFocus);
    m_commpanyBtn->setFont(Font::systemFontOfSize(15));
    m_commpanyBtn->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; border: none; background: transparent; color: #333333; }"));
    // The button starts at the logo's left edge and, created later, lies over it. Its transparent
    // background lets the logo show through, and the blanks before the title keep the text clear
    // of it.
    m_commpanyBtn->setGeometry(kPageMargin, kPageMargin, cardWidth - 2 * kPageMargin, 28);
    connect(m_commpanyBtn, &QPushButton::clicked, this, &CardDetailPage::commpanyMessAction);
    m_phoneBtn = new QPushButton(m_baseView);
    m_phoneBtn->setObjectName(QStringLiteral("phoneBtn"));
    m_phoneBtn->setFlat(true);
    m_phoneBtn->setFocusPolicy(Qt::NoFocus);
    m_phoneBtn->setFont(Font::systemFontOfSize(13));
    m_phoneBtn->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; border: none; background: transparent; color: #3d8be0; }"));
    // Starts right of the logo and ends one margin short of the card's edge: on a 320-point screen
    // the card is 300 wide, and the button runs from 76 to 290.
    m_phoneBtn->setGeometry(kPageMargin + kLogoSize + 10, kPageMargin + 30,
                            cardWidth - kLogoSize - 3 * kPageMargin, 24);
    connect(m_phoneBtn, &QPushButton::clicked, this, &CardDetailPage::tellPhoneAction);
    // buildCard is told where its parts may start, 80 points down, and returns where the common
    // lines go on. If it returned 200, the introduction button would sit at 340 and the card would
    // be 378 high.
    int top = buildCard(m_baseView, kPageMargin + kLogoSize + 14);
    m_isWeakUseLable = addLine(m_baseView, "isWeakUseLable", top, 20, 12);
    m_isFeastLable = addLine(m_baseView, "isFeastLable", top + 22, 20, 12);
    auto* instructionsTitle = addLine(m_baseView, "instructionsTitle", top + 50, 20, 13);
    instructionsTitle->setText(QStringLiteral("使用说明"));
    m_useMessLable = addLine(m_baseView, "useMessLable", top + 72, 60, 12);
    m_useMessLable->setWordWrap(true);
    m_useMessLable->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_introductionBtn = new QPushButton(QStringLiteral("商家介绍"), m_baseView);
    m_introductionBtn->setObjectName(QStringLiteral("introductionBtn"));
    m_introductionBtn->setFocusPolicy(Qt::NoFocus);
    m_introductionBtn->setFont(Font::systemFontOfSize(13));
    m_introductionBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: #ff9900; border: 1px solid #ff9900; "
                       "border-radius: 4px; background: white; }"));
    m_introductionBtn->setGeometry(kPageMargin, top + 140, 90, 28);
    connect(m_introductionBtn, &QPushButton::clicked, this, &CardDetailPage::carMessAction);
    const int height = top + 140 + 28 + kPageMargin;
    m_baseView->setGeometry(0, 0, cardWidth, height);
    // The scroll range must equal the card's height, or the button at the bottom could not be
    // reached on a low screen.
    m_myScrollView->setContentSize(QSizeF(cardWidth, height));
    setView(view);
}

// Four margins come off the screen's width: two around the card and two inside it, so 320 points
// leave a line of 280.
QLabel* CardDetailPage::addLine(QWidget* card, const char* outlet, int top, int height, qreal size) {
    auto* label = new QLabel(card);
    label->setObjectName(QLatin1String(outlet));
    label->setFont(Font::systemFontOfSize(size));
    label->setGeometry(kPageMargin, top, Screen::width() - 4 * kPageMargin, height);
    return label;
}

void CardDetailPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    auto* deleteButton = new QPushButton;
    deleteButton->setObjectName(QStringLiteral("deleteBtn"));
    deleteButton->setFixedSize(30, 35);
    deleteButton->setFlat(true);
    deleteButton->setFocusPolicy(Qt::NoFocus);
    deleteButton->setIcon(QIcon(Image::named(QStringLiteral("villageChange_deleteCache"))));
    deleteButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(deleteButton, &QPushButton::clicked, this, &CardDetailPage::deleteBtnListern);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(deleteButton, this));
    // The gate calls this when a deletion's outcome has to be checked. The card is read again and
    // the gate is told first whether the read gave an answer; what the user sees is decided after
    // that.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) {
        readCard([this, settled = std::move(settled)](bool read) {
            settled(read);
            // After a refused deletion the flag is not set: the server's own text has been shown
            // already, so nothing more is said and the page stays.
            if (!m_deleteLost) return;
            if (!read) {
                // Whether the card is gone stays unknown: the next 确定 reads it again first.
                ProgressHUD::showError(kNetworkError);
                return;
            }
            // The answer is known now, so the flag is cleared before either outcome. A card that
            // still exists means the deletion did not take effect, and the network error is shown
            // for it.
            m_deleteLost = false;
            if (m_gone) {
                // The deletion went through: the page leaves as after a success.
                backPage();
                return;
            }
            ProgressHUD::showError(kNetworkError);
        });
    });
    getUserdCardMsg();
    // Both are rounded and clip their children: the card has its corners at the ends of the
    // content, while the scroll view cuts whatever part of a scrolled card is in sight.
    for (QWidget* rounded : {static_cast<QWidget*>(m_baseView), static_cast<QWidget*>(m_myScrollView)}) {
        Layer* layer = Layer::of(rounded);
        layer->setCornerRadius(6);
        layer->setMasksToBounds(true);
    }
}

// With an empty callback readCard shows its failures itself, as fits the first load, where no gate
// is waiting for an answer.
void CardDetailPage::getUserdCardMsg() {
    readCard({});
}

// Reads the card for two kinds of caller. With a callback, a network failure reports false, a
// refusal reports whether the card is gone, and a success fills the page and reports true. Without
// one, failures are shown as messages.
void CardDetailPage::readCard(std::function<void(bool read)> read) {
    UserInfoHelper::share()->getUserInfoAndBindInfo();
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus);
    const QPointer<CardDetailPage> self(this);
    UserAPI::getOrPostOpenRedAD(1, kInfoPath, QVariantMap{{QStringLiteral("cid"), m_cardCidStr}},
                                [self, read](const QVariant& reply, const HttpError& error) {
                                    if (error.isError()) {
                                        // A read again leaves its failure to the one who asked.
                                        if (!read) {
                                            ProgressHUD::showError(kNetworkError);
                                            return;
                                        }
                                        ProgressHUD::dismiss(self);
                                        if (self) read(false);
                                        return;
                                    }
                                    // The dismissal stands before the page check so that it is
                                    // also asked for when the page has gone while the request ran.
                                    ProgressHUD::dismiss(self);
                                    if (!self) return;
                                    const int code = ReplyEnvelope::code(reply);
                                    if (code != ReplyEnvelope::Success && read) {
                                        // The server holds no such card (any refusal but a login
                                        // taken over says so).
                                        self->m_gone = code != ReplyEnvelope::LoginTakenOver;
                                        read(self->m_gone);
                                        return;
                                    }
                                    // Kept beyond this reply because the merchant and introduction
                                    // buttons take their values from it when tapped.
                                    self->m_resultDic = reply.toMap().value(ReplyEnvelope::Result).toMap();
                                    if (code != ReplyEnvelope::Success) {
                                        ProgressHUD::showError(kFailed);
                                        return;
                                    }
                                    self->m_gone = false;
                                    self->fillCommon(self->m_resultDic);
                                    self->fillCard(self->m_resultDic);
                                    // Comes last: the callback may lead to further steps on the
                                    // page, and by then the labels and m_gone already match the
                                    // reply.
                                    if (read) read(true);
                                });
}

// The allowed text comes first and the refusing one second, the order showRule picks them in.
std::pair<QString, QString> CardDetailPage::feastTexts() const {
    return {QStringLiteral("允许特殊节假日使用(如情人节、五一劳动节等)"),
            QStringLiteral("不允许特殊节假日使用(如情人节、五一劳动节等)")};
}

// Runs after every successful read, so each label is set even when its value is empty; otherwise
// the text of an earlier read would remain.
void CardDetailPage::fillCommon(const QVariantMap& card) {
    Layer* logo = Layer::of(m_logoImage);
    // Half of the 56-point logo, which turns the square into a circle. A change of kLogoSize needs
    // this number changed too.
    logo->setCornerRadius(28);
    logo->setMasksToBounds(true);
    logo->setBorderWidth(1.5);
    logo->setBorderColor(QColor::fromRgbF(0.933f, 0.933f, 0.933f));
    RemoteImageLoader::shared()->setImageWithURL(m_logoImage, QUrl(Values::textOrEmpty(card, "logo")),
                                                 Image::named(QStringLiteral("PVKheadImage")));
    m_commpanyBtn->setText(kCompanyPrefix + Values::textOrEmpty(card, "companyname"));
    m_phoneBtn->setText(Values::textOrEmpty(card, "phone"));
    const QString instructions = Values::textOrEmpty(card, "instructions");
    m_useMessLable->setText(instructions.isEmpty() ? kNoInstructions : instructions);
    // Only the exact text "1" allows the use; "0" or an empty value shows the red text.
    showRule(m_isWeakUseLable, Values::textOrEmpty(card, "weekUse") == QLatin1String("1"),
             {QStringLiteral("允许周末使用"), QStringLiteral("不允许周末使用")});
    showRule(m_isFeastLable, Values::textOrEmpty(card, "feastUse") == QLatin1String("1"), feastTexts());
}

// Dials what the button shows, so a tap before the card is read, or on a card without a number,
// does nothing.
void CardDetailPage::tellPhoneAction() {
    const QString phone = m_phoneBtn->text();
    if (phone.isEmpty()) return;
    Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(phone));
}

void CardDetailPage::commpanyMessAction() {
    // Checked before the page is made, as a page that cannot be pushed would have no owner.
    if (!navigationController()) return;
    auto* merchant = new PVSJXiangViewController;
    merchant->setAduidStr(Values::textOrEmpty(m_resultDic, "aduid"));
    navigationController()->pushViewController(merchant, true);
}

void CardDetailPage::carMessAction() {
    if (!navigationController()) return;
    auto* introduction = new PVSJJieShaoViewController;
    introduction->setAduidStr(Values::textOrEmpty(m_resultDic, "introduction"));
    navigationController()->pushViewController(introduction, true);
}

void CardDetailPage::deleteBtnListern() {
    auto* alert = AlertController::alertControllerWithTitle(kDeleteTitle, kDeleteMessage,
                                                            AlertController::Style::Alert);
    alert->addAction(AlertAction(QStringLiteral("取消"), AlertAction::Style::Cancel,
                                 [this] { alertViewClickedButtonAtIndex(0); }));
    alert->addAction(AlertAction(QStringLiteral("确定"), AlertAction::Style::Default,
                                 [this] { alertViewClickedButtonAtIndex(1); }));
    presentViewController(alert, true);
}

// Index 1 is the confirming button. The gate is asked before anything is shown or sent, and when
// begin() declines, this tap sends no deletion.
void CardDetailPage::alertViewClickedButtonAtIndex(int buttonIndex) {
    if (buttonIndex != 1) return;
    if (!m_gate || !m_gate->begin()) return;
    if (busyBeforeDeleting()) ProgressHUD::show();
    deleteUserdCardMsg();
}

QString CardDetailPage::deleteBusyStatus() const {
    return RequestIndicator::kBusyStatus;
}

void CardDetailPage::deleteUserdCardMsg() {
    UserInfoHelper::share()->getUserInfoAndBindInfo();
    const QString status = deleteBusyStatus();
    // A null status means no busy sign from here, whereas an empty but non-null string would still
    // show one. A change to deleteBusyStatus has to keep the two apart.
    if (!status.isNull()) ProgressHUD::show(QString(), status);
    const QPointer<CardDetailPage> self(this);
    // The gate is held apart from the page and checked by itself, since either may have been
    // destroyed when the reply arrives.
    const QPointer<ActGate> gate(m_gate);
    UserAPI::getOrPostOpenRedAD(1, kDeletePath, QVariantMap{{QStringLiteral("cid"), m_cardCidStr}},
                                [self, gate](const QVariant& reply, const HttpError& error) {
                                    if (error.isError()) {
                                        // The card may be gone all the same: it is read again, and
                                        // what the server holds tells what to show.
                                        if (self) self->m_deleteLost = true;
                                        if (gate) gate->unsettled();
                                        return;
                                    }
                                    // The text shows even when the page has gone; only the page
                                    // that is still there leaves.
                                    const QString message = Values::textOrEmpty(reply.toMap(), "msg");
                                    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                                        // The message and the gate's wait get the same second.
                                        // Reading at once would put readCard's busy sign up while
                                        // the refusal is still being read.
                                        ProgressHUD::showError(message, kFailureSeconds);
                                        if (gate) gate->unsettled(ActGate::ReadAgain::Now, kFailureSeconds);
                                        return;
                                    }
                                    if (gate) gate->accepted();
                                    ProgressHUD::showSuccess(message);
                                    // The page stays for kPopDelay so that the success text can be
                                    // seen. It may be closed in that time, so the pointer is
                                    // tested again when the timer fires.
                                    Timer::after(kPopDelay, self, [self] {
                                        if (self) self->backPage();
                                    });
                                });
}

// Leaves when it is still the page in front.
void CardDetailPage::backPage() {
    NavigationController* navigation = navigationController();
    // Between the deletion and this call the user may have opened another page or gone back;
    // popping without the check would then remove the wrong page.
    if (navigation && PageInFront::shows(this)) navigation->popViewControllerAnimated(true);
}

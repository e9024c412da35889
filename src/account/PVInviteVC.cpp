/*
 * Requests an invite code for one room, spreads it over four boxes and counts down its validity on
 * the button. creatInviteCode sends the request, codeReceived starts the countdown and disables
 * the button, and countdownEnded enables it again for the next request. The button's text is held
 * per state by ButtonStateTitles and drawn by paintButton. The page also has a top bar that lives
 * on the window, so appearing and disappearing must create and remove it, just as they resume and
 * pause the countdown. The room has to be set before the view loads, since loading already sends
 * the first request.
 */
#include "PVInviteVC.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountSupport.h"
#include "ButtonStateTitles.h"
#include "SecondsCountdown.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/TextUnits.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "store/House.h"
#include "ui/RequestIndicator.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kCodeBoxSize = 60;
constexpr int kCodeBoxGap = 16;
constexpr int kButtonWidth = 200;
constexpr int kCodeButtonHeight = 40;
const QColor kTopColor(0xFF, 0xC0, 0x00);
const QColor kBottomColor(0xF2, 0x8C, 0x1E);
} // namespace

PVInviteVC::PVInviteVC(QObject* parent)
    : PVBaseViewController(parent)
    , m_countdown(new SecondsCountdown(this)) {
    connect(m_countdown, &SecondsCountdown::ticked, this, &PVInviteVC::setCountdownTitle);
    connect(m_countdown, &SecondsCountdown::ended, this, &PVInviteVC::countdownEnded);
}

PVInviteVC::~PVInviteVC() {
    m_countdown->stop();
    // The bar is a child of the window, not of the page's view, so it would stay on screen if it
    // were not removed here.
    removeNavView();
}

void PVInviteVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    // The gradient is set as the palette's window brush, which Qt paints for a child widget only
    // with auto fill on.
    view->setAutoFillBackground(true);

    m_heading = new QLabel(QStringLiteral("邀请码"), view);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFont(Font::systemFontOfSize(17));
    AccountLook::setTextColor(m_heading, Qt::white);

    m_caption = new QLabel(QStringLiteral("把邀请码告诉家人，即可绑定这个房间"), view);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(Font::systemFontOfSize(14));
    AccountLook::setTextColor(m_caption, Qt::white);

    m_inviteLableView = new QWidget(view);
    m_inviteLableView->setObjectName(QStringLiteral("inviteLableView"));
    for (int i = 0; i < int(m_inviteCode.size()); ++i) {
        auto* label = new QLabel(m_inviteLableView);
        label->setObjectName(QStringLiteral("inviteCode_%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Font::systemFontOfSize(32));
        AccountLook::setTextColor(label, AccountLook::kInk);
        Layer* layer = Layer::of(label);
        layer->setBackgroundColor(Qt::white);
        layer->setCornerRadius(8);
        // The boxes start at 0, 76, 152 and 228; the last one ends at 288, the full width
        // layoutContent gives their container.
        label->setGeometry(i * (kCodeBoxSize + kCodeBoxGap), 0, kCodeBoxSize, kCodeBoxSize);
        m_inviteCode[i] = label;
    }

    m_centerBackView = new QWidget(view);
    m_centerBackView->setObjectName(QStringLiteral("centerBackView"));
    m_creatInviteCodeBtn = new QPushButton(QStringLiteral("获取邀请码"), m_centerBackView);
    m_creatInviteCodeBtn->setObjectName(QStringLiteral("creatInviteCodeBtn"));
    m_creatInviteCodeBtn->setFocusPolicy(Qt::NoFocus);
    m_creatInviteCodeBtn->setGeometry(0, 0, kButtonWidth, kCodeButtonHeight);
    AccountLook::setTextColor(m_creatInviteCodeBtn, AccountLook::kInk);
    setView(view);
    layoutContent();
}

void PVInviteVC::layoutContent() {
    QWidget* page = viewIfLoaded();
    if (!page || !m_inviteLableView) return;
    const int width = page->width();
    QLinearGradient gradient(0, 0, 0, page->height());
    gradient.setColorAt(0, kTopColor);
    gradient.setColorAt(1, kBottomColor);
    QPalette palette = page->palette();
    palette.setBrush(QPalette::Window, gradient);
    page->setPalette(palette);

    m_heading->setGeometry(60, 20, width - 120, 44);
    m_caption->setGeometry(20, 130, width - 40, 24);
    const int codesWidth = 4 * kCodeBoxSize + 3 * kCodeBoxGap;
    // On a page 375 wide the row starts at (375 - 288) / 2 = 43 after integer division, and the
    // button at 87.
    m_inviteLableView->setGeometry((width - codesWidth) / 2, 180, codesWidth, kCodeBoxSize);
    m_centerBackView->setGeometry((width - kButtonWidth) / 2, 290, kButtonWidth, kCodeButtonHeight);
}

void PVInviteVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("邀请码"));
    makeNavView();

    Animation::setBackgroundColor(m_inviteLableView, Qt::transparent);
    Animation::setBackgroundColor(m_centerBackView, Qt::transparent);
    m_creatInviteCodeBtn->setFont(Font::systemFontOfSize(kTitleFontSize));
    Layer* layer = Layer::of(m_creatInviteCodeBtn);
    layer->setBackgroundColor(Qt::white);
    layer->setCornerRadius(20);
    layer->setMasksToBounds(true);
    // The title is drawn by paintButton, since one button font could not show the digits and the
    // unit in two sizes.
    layer->setContentPainter([this](QPainter& painter) { paintButton(painter); });
    ButtonStateTitles::of(m_creatInviteCodeBtn);
    connect(m_creatInviteCodeBtn, &QPushButton::clicked, this,
            [this] { creatInviteCode(m_creatInviteCodeBtn); });
    view()->installEventFilter(this);

    // The first code is the button's request too: the button takes no tap while it runs.
    const ActivationGuard::Scope asTapped(m_creatInviteCodeBtn);
    // Runs under the scope declared above, which ends when this method returns, so the scope has
    // to come before the call.
    creatInviteCode(m_creatInviteCodeBtn);
}

bool PVInviteVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

// The page's own top bar, on the application's window above the page.
void PVInviteVC::makeNavView() {
    // Called on load and on each appearance; an existing bar is kept, so there is at most one.
    if (m_navView) return;
    Window* window = PVAppDelegate::shared()->window();
    // Without an application window the page's own window carries the bar; when neither is there,
    // the next appearance tries again.
    if (!window) window = qobject_cast<Window*>(view()->window());
    if (!window) return;
    const int width = window->width();
    auto* nav = new QWidget(window);
    nav->setObjectName(QStringLiteral("navView"));
    nav->setGeometry(0, 0, width, 64);
    auto* strip = new QWidget(nav);
    strip->setGeometry(0, 0, width, 20);
    Animation::setBackgroundColor(strip, Qt::white);
    auto* bar = new QWidget(nav);
    bar->setGeometry(0, 20, width, 44);
    // int(0.12 * 255) cuts 30.6 down to an alpha of 30.
    Animation::setBackgroundColor(bar, QColor(255, 255, 255, int(0.12 * 255)));
    auto* back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("navBackBtn"));
    back->setGeometry(0, 2, 40, 40);
    back->setFlat(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_fanHui"))));
    back->setIconSize(QSize(40, 40));
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; background: transparent; }"));
    connect(back, &QPushButton::clicked, this, [this, back] { popAction(back); });
    nav->show();
    // Raising the bar first and calling raiseOverlays after it keeps what the window lifts there
    // above the bar.
    nav->raise();
    window->raiseOverlays();
    m_navView = nav;
}

void PVInviteVC::removeNavView() {
    if (!m_navView) return;
    // deleteLater leaves the widget alive until the event loop runs, so it is hidden at once;
    // clearing the pointer lets makeNavView build a new bar before that.
    m_navView->hide();
    m_navView->deleteLater();
    m_navView = nullptr;
}

void PVInviteVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The bar was dropped when the page last went (a page presented over it, say).
    makeNavView();
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true);
    // Back from a page that covered it: the code's time goes on from what is left, or has run out.
    m_countdown->resume();
}

void PVInviteVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default, false);
    NavigationController* own = navigationController();
    const QSize size = own && own->isViewLoaded() ? own->view()->size() : Screen::size();
    LSTabBarViewController* tabs = PVAppDelegate::shared()->tabbarVC();
    // Stays null when there is no tab controller or its selected page is no navigation controller,
    // and then the resizing is skipped.
    auto* selected = tabs ? qobject_cast<NavigationController*>(tabs->selectedViewController()) : nullptr;
    if (selected) {
        selected->view()->setGeometry(0, 0, size.width(), size.height());
        selected->setNavigationBarHidden(false);
    }
    // The stack this page is in shows its bar again too, wherever it lives.
    if (own && own != selected) own->setNavigationBarHidden(false);
    removeNavView();
    m_countdown->pause();
}

void PVInviteVC::popAction(QAbstractButton*) {
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- the code ---

void PVInviteVC::creatInviteCode(QAbstractButton*) {
    const QString hid = House::fromServer(m_dic).houseId();
    if (hid.isEmpty()) {
        m_creatInviteCodeBtn->setEnabled(true);
        addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - 64, 0,
                                   QStringLiteral("暂无房间信息"), QString());
        return;
    }
    // Failures and refusals leave the button ready for another try; 400 leaves the page.
    static const AccountReply::Rules rules{.loginTakenOver = true, .reLoginBack = true};
    AccountReply::Steps steps;
    steps.done = [this](const QVariantMap& envelope) { codeReceived(envelope); };
    steps.notDone = [this] { m_creatInviteCodeBtn->setEnabled(true); };
    RequestIndicator::show(UserAPI::createInviteCodeWithHouserId(
        hid, UserAPI::getUserId(), AccountReply::completion(this, rules, std::move(steps))));
}

std::optional<PVInviteVC::InviteCode> PVInviteVC::inviteCodeOf(const QVariantMap& envelope) {
    const QVariantMap result = Values::map(envelope, ReplyEnvelope::Result);
    const QVariant code = result.value(QStringLiteral("code"));
    // A value that is no text must be of a number kind, so a list or a map is turned away here
    // before it is read as text.
    if (code.typeId() != QMetaType::QString && Numbers::kindOf(code) == Numbers::Kind::None)
        return std::nullopt;
    const QString text = Values::textOrEmpty(code);
    if (text.isEmpty()) return std::nullopt;
    // The countdown only goes down from here; a negative time is an ended one.
    return InviteCode{text, qMax<qint64>(0, Values::integer(result, "sec"))};
}

std::array<QString, 4> PVInviteVC::codeBoxes(const QString& code) {
    std::array<QString, 4> boxes;
    const QStringList characters = TextUnits::firstComposed(code, int(boxes.size()));
    // value(i) gives an empty string past the end of the list, so the code AB fills two boxes and
    // leaves two empty.
    for (int i = 0; i < int(boxes.size()); ++i)
        boxes[i] = characters.value(i);
    return boxes;
}

QString PVInviteVC::countdownTitle(qint64 seconds) {
    // paintButton cuts off exactly the last character as the unit, so the unit must stay one
    // character long.
    return QStringLiteral("%1s").arg(seconds);
}

void PVInviteVC::codeReceived(const QVariantMap& envelope) {
    const std::optional<InviteCode> received = inviteCodeOf(envelope);
    if (!received) {
        // This path runs from the done step, so the button is freed here instead of in notDone.
        ProgressHUD::showError(AccountSupport::kGenericError, 1.0);
        m_creatInviteCodeBtn->setEnabled(true);
        return;
    }
    ProgressHUD::dismiss(this);
    // The title is built from secondsLeft, so the countdown starts before setCountdownTitle;
    // disabling the button then brings that title up.
    m_countdown->start(received->seconds);
    setCountdownTitle();
    m_creatInviteCodeBtn->setEnabled(false);
    showCode(received->code);
}

void PVInviteVC::timerUpdate() {
    m_countdown->tick();
}

qint64 PVInviteVC::timeSecond() const {
    return m_countdown->secondsLeft();
}

void PVInviteVC::countdownEnded() {
    m_creatInviteCodeBtn->setEnabled(true);
    // The reload title is drawn at 14 instead of 18. Nothing sets the size back, but the countdown
    // is not affected, since paintButton takes its size from kTitleFontSize.
    m_normalTitleFontSize = kReloadFontSize;
    ButtonStateTitles* titles = ButtonStateTitles::of(m_creatInviteCodeBtn);
    titles->setTitle(kReloadTitle, ButtonStateTitles::State::Normal);
    titles->setTitle(QString(QLatin1String("")), ButtonStateTitles::State::Disabled);
    m_creatInviteCodeBtn->update();
}

bool PVInviteVC::isCounting() const {
    return m_countdown->isRunning();
}

void PVInviteVC::setCountdownTitle() {
    // Only the disabled title changes here, so the normal title is left alone while the time runs.
    // The text is drawn by a content painter, so update() asks for the repaint.
    ButtonStateTitles::of(m_creatInviteCodeBtn)
        ->setTitle(countdownTitle(timeSecond()), ButtonStateTitles::State::Disabled);
    m_creatInviteCodeBtn->update();
}

// One character a label; a shorter code leaves the last labels empty.
void PVInviteVC::showCode(const QString& code) {
    const std::array<QString, 4> boxes = codeBoxes(code);
    for (int i = 0; i < int(m_inviteCode.size()); ++i)
        m_inviteCode[i]->setText(boxes[i]);
}

QString PVInviteVC::shownCode() const {
    // Needs the labels made by loadView; empty boxes add nothing, so a two-character code comes
    // back as two characters.
    QString code;
    for (const QPointer<QLabel>& label : m_inviteCode)
        code += label->text();
    return code;
}

// The title as the button's state shows it: the countdown with its unit "s" in a smaller size,
// or the normal title in its own size.
void PVInviteVC::paintButton(QPainter& painter) {
    QPushButton* button = m_creatInviteCodeBtn;
    const QString title = button->text();
    if (title.isEmpty()) return;
    // The colour comes from the active group, so a disabled button shows its countdown in the
    // normal text colour and not in the greyed one.
    painter.setPen(button->palette().color(QPalette::Active, QPalette::ButtonText));
    const QRect area = button->rect();
    if (button->isEnabled()) {
        painter.setFont(Font::systemFontOfSize(m_normalTitleFontSize));
        painter.drawText(area, Qt::AlignCenter, title);
        return;
    }
    const QFont bigFont = Font::systemFontOfSize(kTitleFontSize);
    const QFont smallFont = Font::systemFontOfSize(kUnitFontSize);
    // 300s becomes 300 in the big font and s in the small one.
    const QString head = title.chopped(1);
    const QString tail = title.right(1);
    const QFontMetrics big(bigFont);
    const QFontMetrics small(smallFont);
    // Both widths are added so that the pair is centred as one text: in a 200 wide button with a
    // total of 44, x starts at 99 - 22 = 77.
    const int total = big.horizontalAdvance(head) + small.horizontalAdvance(tail);
    // Half of ascent minus descent puts the big digits around the middle line, and both parts
    // share this baseline. In a 40 high button the centre is 19; an ascent of 17 and a descent of
    // 4 give 19 + 6 + 1 = 26.
    const int baseline = area.center().y() + (big.ascent() - big.descent()) / 2 + 1;
    int x = area.center().x() - total / 2;
    painter.setFont(bigFont);
    painter.drawText(x, baseline, head);
    x += big.horizontalAdvance(head);
    painter.setFont(smallFont);
    painter.drawText(x, baseline, tail);
}

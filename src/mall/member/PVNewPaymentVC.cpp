/*
 * Shows a pay code as grouped text and renews it through a chain of timers: a tap or the payment
 * timer calls getPaymentMsg, and a successful reply replaces the text and starts the next timer.
 * The opener must call setDataDic before the view loads, because viewDidLoad takes the first code
 * from it. m_left, m_fetching, m_renewing and m_codeAge carry the state across a time off screen,
 * and viewWillAppear decides from them whether to fetch, wait or do nothing.
 */
#include "PVNewPaymentVC.h"

#include "PVNewPaymentDetailVC.h"
#include "WalletLook.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {
// Tied to the three groups of four cut in getPaymentStr; a new length needs new groups there.
constexpr int kCodeLength = 12;
const QString kNoNetworkText = QStringLiteral("亲，网络不好哦！");

QLabel* centredLabel(QWidget* parent, const char* name, qreal size, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(Font::systemFontOfSize(size));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QWidget* makePanel(QWidget* parent, const char* name, const QRect& frame) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(frame);
    return panel;
}
} // namespace

PVNewPaymentVC::PVNewPaymentVC(QObject* parent)
    : PVBaseViewController(parent) {}

// The timers' callbacks hold plain pointers to this page, so both timers are stopped before it
// goes.
PVNewPaymentVC::~PVNewPaymentVC() {
    stopPaymentTimer();
    stopUpdateTimer();
}

QString PVNewPaymentVC::getPaymentStr(const QString& code) {
    if (code.size() != kCodeLength) return QString();
    // "123456789012" becomes "1234   5678   9012". The three texts go in with one arg call, so a
    // percent sign inside a code is not taken for a placeholder.
    return QStringLiteral("%1   %2   %3").arg(code.mid(0, 4), code.mid(4, 4), code.mid(8, 4));
}

// The scene: the hint, the (empty) bar-code and QR-code views, the code, and the two panels.
void PVNewPaymentVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setObjectName(QStringLiteral("paymentView"));
    view->setStyleSheet(QStringLiteral("#paymentView { background: white; }"));
    view->setAttribute(Qt::WA_StyledBackground);
    const int w = view->width();
    m_paymentMsgLblOutlet = centredLabel(view, "paymentMsgLblOutlet", 14,
                                         QStringLiteral("向商家出示付款码，即可使用钱包余额付款"));
    m_paymentMsgLblOutlet->setGeometry(15, 20, w - 30, 24);
    m_barCodeImgOutlet = centredLabel(view, "barCodeImgOutlet", 12);
    m_barCodeImgOutlet->setGeometry(30, 60, w - 60, 80);
    m_barcodeLblOutlet = centredLabel(view, "barcodeLblOutlet", 18);
    m_barcodeLblOutlet->setGeometry(15, 150, w - 30, 30);
    m_erweimaImgOutlet = centredLabel(view, "erweimaImgOutlet", 12);
    m_erweimaImgOutlet->setGeometry((w - 160) / 2, 195, 160, 160);
    m_barcodeMsgLblOutlet =
        centredLabel(view, "barcodeMsgLblOutlet", 12, QStringLiteral("付款码每分钟自动更新，请勿截图或转发"));
    m_barcodeMsgLblOutlet->setGeometry(15, 370, w - 30, 20);

    // Both panels take the same place, so one must be hidden whenever the other is shown.
    const QRect panelFrame(15, 410, w - 30, 44);
    m_paymentUpdatView1Outlet = makePanel(view, "paymentUpdatView1Outlet", panelFrame);
    m_paymentUpdatView1BtnOutlet = new QPushButton(QStringLiteral("刷新付款码"), m_paymentUpdatView1Outlet);
    m_paymentUpdatView1BtnOutlet->setObjectName(QStringLiteral("paymentUpdatView1BtnOutlet"));
    m_paymentUpdatView1BtnOutlet->setGeometry(0, 0, panelFrame.width(), panelFrame.height());
    m_paymentUpdatView1BtnOutlet->setFont(Font::systemFontOfSize(15));
    m_paymentUpdatView1BtnOutlet->setFocusPolicy(Qt::NoFocus);
    m_paymentUpdatView1BtnOutlet->setStyleSheet(
        QStringLiteral(
            "QPushButton { border: 1px solid %1; border-radius: 5px; color: %1; background: white; }")
            .arg(WalletLook::amber().name()));
    connect(m_paymentUpdatView1BtnOutlet, &QPushButton::clicked, this,
            [this] { paymentUpdatView1BtnListern(m_paymentUpdatView1BtnOutlet); });
    m_paymentUpdatView2Outlet = makePanel(view, "paymentUpdatView2Outlet", panelFrame);
    QLabel* updated =
        centredLabel(m_paymentUpdatView2Outlet, "paymentUpdatedLbl", 15, QStringLiteral("付款码已更新"));
    updated->setGeometry(0, 0, panelFrame.width(), panelFrame.height());
    setView(view);
}

void PVNewPaymentVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_paymentUpdatView2Outlet->hide();
    m_paymentUpdatView1Outlet->show();
    m_barcodeLblOutlet->setText(
        QStringLiteral("付款码：%1")
            .arg(getPaymentStr(Foundation::textOf(m_dataDic.value(QStringLiteral("pwd"))))));
    // The first code's age counts from here, when the page loads, not from when the opener fetched
    // it.
    codeShown();
    startPaymentTimer();
}

void PVNewPaymentVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Reads the flag and clears it in one step. On the first appearance it is still false, and the
    // method ends because viewDidLoad has already started the timer.
    if (!std::exchange(m_left, false)) return;
    // Back on screen: the code shown is as old as the time the page was covered made it.
    updateTime();
    if (m_fetching) return; // its reply starts the 60 s
    // A code 70 s old is fetched again at once, even after a failed fetch. One 25 s old gets a
    // timer for the remaining 35 s, but if the last fetch failed it waits for a tap.
    const double age = m_codeAge.seconds();
    if (age >= kPaymentSeconds)
        getPaymentMsg();
    else if (m_renewing)
        startPaymentTimer(kPaymentSeconds - age);
}

void PVNewPaymentVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    // A fetch under way is not cancelled; its reply reads this flag to learn that the page is
    // covered.
    m_left = true;
    stopPaymentTimer();
    stopUpdateTimer();
}

void PVNewPaymentVC::codeShown() {
    m_codeAge.start();
    m_renewing = true;
}

void PVNewPaymentVC::paymentUpdatView1BtnListern(QAbstractButton*) {
    getPaymentMsg();
}

void PVNewPaymentVC::paymentTime() {
    getPaymentMsg();
}

void PVNewPaymentVC::getPaymentMsg() {
    // A tap can come in the middle of the 60 s. Without this stop the old timer would still fire
    // and fetch a second time.
    stopPaymentTimer();
    // Tells viewWillAppear that a reply is still due, so that coming back does not start a second
    // fetch.
    m_fetching = true;
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus);
    // Taken right after the indicator is shown, so that the reply can later dismiss this showing
    // and not one that another page put up since.
    const quint64 busy = ProgressHUD::showing();
    const QVariantMap fields = IdentityFields::baseUserNow();
    const QPointer<PVNewPaymentVC> self(this);
    UserAPI::getOrPostOpenRedAD(
        1, PVNewPaymentDetailVC::kPayCodePath, fields,
        [self, busy](const QVariant& reply, const HttpError& error) {
            // A failure stops the renewal until the next tap.
            const bool renewed = !error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
            // Set ahead of the branches below, since several of them return and the flags must be
            // right on each path.
            if (self) {
                self->m_fetching = false;
                self->m_renewing = renewed;
            }
            if (!self || self->m_left) {
                // The page is covered or gone: its busy indicator goes, and its failure is not
                // told over another page.
                ProgressHUD::dismissShowing(busy);
                // A successful reply for a covered page goes on: the new code and its age are
                // stored, ready for the return.
                if (!self || !renewed) return;
            } else if (error) {
                ProgressHUD::showError(kNoNetworkText);
                return;
            } else if (!renewed) {
                ProgressHUD::showError(PVNewPaymentDetailVC::kFailedText);
                return;
            } else {
                ProgressHUD::dismiss(self);
            }
            self->codeShown();
            const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
            self->m_paymentUpdatView2Outlet->show();
            self->m_paymentUpdatView1Outlet->hide();
            self->m_barcodeLblOutlet->setText(
                QStringLiteral("付款码 : %1")
                    .arg(getPaymentStr(Foundation::textOf(result.value(QStringLiteral("pwd"))))));
            if (self->m_left) {
                // A code that came after the page went: no timer runs again.
                self->updateTime();
                return;
            }
            self->startPaymentTimer();
            // A tap can renew the code within 2 s of the last one. The earlier panel timer would
            // then hide the new panel too soon.
            self->stopUpdateTimer();
            self->m_updateTimer = Timer::scheduledTimer(kUpdateSeconds, false, self,
                                                        [page = self.data()] { page->updateTime(); });
        });
}

// Brings the refresh button back. Besides the 2 s timer, a return to the page and a reply to a
// covered page call it, as the panel timer does not run in those cases.
void PVNewPaymentVC::updateTime() {
    m_paymentUpdatView2Outlet->hide();
    m_paymentUpdatView1Outlet->show();
}

void PVNewPaymentVC::startPaymentTimer(double seconds) {
    // Stops a timer already running, so at most one payment timer is active.
    stopPaymentTimer();
    m_paymentTimer = Timer::scheduledTimer(seconds, false, this, [this] { paymentTime(); });
}

void PVNewPaymentVC::stopPaymentTimer() {
    if (m_paymentTimer) {
        m_paymentTimer->stop();
        // The timer's own callback can lead here, through paymentTime and getPaymentMsg. Deleting
        // it on the spot would destroy it while it is still firing; deleteLater waits for the
        // event loop.
        m_paymentTimer->deleteLater();
    }
    // Cleared by hand because the guarded pointer would go on giving the stopped timer until the
    // deferred deletion runs.
    m_paymentTimer = nullptr;
}

// Harmless when no panel timer exists, so callers need not check first.
void PVNewPaymentVC::stopUpdateTimer() {
    if (m_updateTimer) {
        m_updateTimer->stop();
        m_updateTimer->deleteLater();
    }
    m_updateTimer = nullptr;
}

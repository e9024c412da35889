/*
 * Shows the red-packet card over another page, sliding it from above the screen to the centre.
 * showInViewController fills the card while its container is parked out of sight, presents this
 * controller, and starts the slide once that is done. The page closes on the CloseOpenDoorRed
 * notification, or when the card's button is tapped with a link present, in which case PushWeb is
 * posted after the dismissal.
 */
#include "PVNewOpenDoorRedVC.h"

#include "PVNewOpenDoorRedView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "store/NotificationNames.h"

#include <QPushButton>

PVNewOpenDoorRedVC::PVNewOpenDoorRedVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVNewOpenDoorRedVC::~PVNewOpenDoorRedVC() = default;

void PVNewOpenDoorRedVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    Animation::setBackgroundColor(view(), QColor::fromRgbF(0, 0, 0, 0.4));
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::CloseOpenDoorRed,
                                                     [this](const Notification&) { dismiss(); });
}

// A full screen height up: on a screen 700 high, a card of 400 spans −700 to −300 and is wholly
// hidden.
QRect PVNewOpenDoorRedVC::aboveScreen() const {
    return QRectF(0, -Screen::height(), Screen::width(), m_contentHeight).toRect();
}

void PVNewOpenDoorRedVC::showInViewController(ViewController* controller, const QRect& frame,
                                              const QColor& bgColor, const QVariantMap& openRedDic) {
    Q_UNUSED(frame);
    if (!controller) return;
    Animation::setBackgroundColor(view(), bgColor);
    setContentViewData(openRedDic);
    // The callback may run after this controller is destroyed, hence the weak pointer and the test
    // of it first.
    const QPointer<PVNewOpenDoorRedVC> self(this);
    const auto presented = [self] {
        if (!self || !self->m_card) return;
        self->m_card->resize(Screen::width(), self->m_card->height());
        self->waitPP();
    };
    // Presenting twice is avoided. setContentViewData has already moved the container back above
    // the screen, so the slide alone is repeated and `controller` is not used.
    if (presentingViewController()) {
        // A packet over the one shown: the card, refilled, comes in again.
        presented();
        return;
    }
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    controller->presentViewController(this, false, presented);
}

void PVNewOpenDoorRedVC::setContentViewData(const QVariantMap& record) {
    // A starting value for the first placement; showOpenRedView then returns the height that this
    // record needs.
    m_contentHeight = PVNewOpenDoorRedView::kFullHeight;
    if (!m_contentView) {
        m_contentView = new QWidget(view());
        m_contentView->setObjectName(QStringLiteral("contentView"));
        m_contentView->setGeometry(aboveScreen());
        m_card = Nib::load<PVNewOpenDoorRedView>(QLatin1String(PVNewOpenDoorRedView::kNibName));
        if (!m_card) return;
        // Connected in the branch that builds the card, so refilling it does not add a second
        // connection and one tap stays one call.
        connect(m_card->pushWebVC(), &QPushButton::clicked, this,
                [this] { btnClickPush(m_card->pushWebVC()); });
        m_contentHeight = m_card->showOpenRedView(record);
        m_card->setParent(m_contentView);
        m_card->show();
        m_contentView->setAttribute(Qt::WA_TranslucentBackground);
        m_contentView->show();
    } else if (m_card) {
        m_contentHeight = m_card->showOpenRedView(record);
        m_contentView->setGeometry(aboveScreen());
    }
    // The card fills the container, which clips it.
    if (m_card) m_card->setGeometry(0, 0, Screen::width(), int(m_contentHeight));
    // Repeated because the height may have changed since the container was first placed.
    m_contentView->setGeometry(aboveScreen());
}

void PVNewOpenDoorRedVC::waitPP() {
    if (!m_contentView) return;
    // On a screen 700 high a card of 400 comes to rest at y = (700 − 400) / 2 = 150.
    const QRect centred =
        QRectF(0, (Screen::height() - m_contentHeight) / 2, Screen::width(), m_contentHeight).toRect();
    Animation::Options options;
    options.context = m_contentView;
    Animation::animate(kSlideInDuration, {Animation::frame(m_contentView, centred)}, {}, options);
}

// The status bar comes back even when the page is not presented; the dismissal itself needs a
// presenter.
void PVNewOpenDoorRedVC::dismiss() {
    StatusBar::shared()->setHidden(false);
    if (presentingViewController()) dismissViewControllerAnimated(true);
}

void PVNewOpenDoorRedVC::dismissVC() {
    StatusBar::shared()->setHidden(false);
    if (!presentingViewController()) return;
    // Copied before the dismissal, so the completion does not depend on the card or this
    // controller still existing.
    const QString url = m_card ? m_card->urlStr() : QString();
    dismissViewControllerAnimated(true, [url] {
        NotificationCenter::defaultCenter()->post(NotificationNames::PushWeb, {},
                                                  {{QStringLiteral("url"), url}});
    });
}

void PVNewOpenDoorRedVC::btnClickPush(QAbstractButton* sender) {
    Q_UNUSED(sender);
    // Without a link the tap does nothing and the card stays up.
    if (!m_card || m_card->urlStr().isEmpty()) return;
    dismissVC();
}

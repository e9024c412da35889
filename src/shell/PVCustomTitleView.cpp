/*
 * Builds the title bar, fills its text and reports its taps. A title refresh takes the village
 * already selected, else saves the first bound house's village as the selection, else asks the
 * user to choose one. The text goes through setTitleLableText, which lays the bar out again
 * because the pin and name are centred as one group. Taps run from the button's signal through
 * touchWithSender to the action, so initDelegate must come first for a tap to have an effect.
 */
#include "PVCustomTitleView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "store/House.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kButtonSize = 44;
constexpr int kPinWidth = 12;
constexpr int kPinHeight = 16;
const QColor kDarkTitle = QColor::fromRgbF(0.188f, 0.125f, 0.11f, 1);

QPushButton* makeButton(QWidget* parent, const QString& objectName, int tag) {
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    Tag::set(button, tag);
    return button;
}
} // namespace

PVCustomTitleView::PVCustomTitleView(QWidget* parent)
    : QWidget(parent) {
    m_leftButton = makeButton(this, QStringLiteral("leftButton"), kUserCenterTag);
    m_rightButton = makeButton(this, QStringLiteral("rightButton"), kProductTag);
    m_villageButton = makeButton(this, QStringLiteral("villageButton"), kVillageTag);
    m_addressImageView = new QLabel(m_villageButton);
    m_addressImageView->setObjectName(QStringLiteral("addressImageView"));
    m_addressImageView->setScaledContents(true);
    // The pin and the name lie on top of the village button; letting mouse events through makes a
    // tap on either count as a tap on the button.
    m_addressImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleLabel = new QLabel(m_villageButton);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = m_titleLabel->font();
    font.setPixelSize(16);
    m_titleLabel->setFont(font);
    // Called directly because m_nowStyle already starts as false: changeTitleStyleWithBool(false)
    // would return early and leave the bar without icons or title colour.
    applyLook(false);

    connect(m_leftButton, &QPushButton::clicked, this, [this] {
        Log::write(QStringLiteral("left ----"));
        touchWithSender(m_leftButton);
    });
    connect(m_rightButton, &QPushButton::clicked, this, [this] {
        Log::write(QStringLiteral("right ----"));
        touchWithSender(m_rightButton);
    });
    connect(m_villageButton, &QPushButton::clicked, this, [this] {
        Log::write(QStringLiteral("点击了切换小区  ----"));
        touchWithSender(m_villageButton);
    });
}

PVCustomTitleView* PVCustomTitleView::initCustomTitleWithFrame(const QRect& frame) {
    auto* view = new PVCustomTitleView;
    view->setGeometry(0, 0, frame.width() - 16, frame.height());
    NotificationCenter::defaultCenter()->addObserver(
        view, NotificationNames::KWifiOpenDoorNotification,
        [view](const Notification& notification) { view->isWifiOPenDoorSetTitle(&notification); });
    return view;
}

void PVCustomTitleView::initDelegate(QObject* delegate, Action action) {
    m_delegate = delegate;
    m_action = std::move(action);
}

void PVCustomTitleView::setTitleLableText(const QString& text) {
    m_titleLabel->setText(text);
    // A new text changes the label's width hint but not the view's size, so Qt would send no
    // resize. The handler ignores its event argument, which is why nullptr is fine here.
    resizeEvent(nullptr);
}

void PVCustomTitleView::isWifiOPenDoorSetTitle(const Notification*) {
    Log::write(QStringLiteral("customTitleView disPlay"));
    UserInfoHelper* helper = UserInfoHelper::share();
    const QVariantMap selected = helper->getSelectVillageInfo();
    if (!selected.isEmpty()) {
        setTitleLableText(Values::text(selected, "des"));
        return;
    }
    const QVariantList houses = helper->getBindInfo();
    if (houses.isEmpty()) {
        setTitleLableText(kChooseVillage);
        return;
    }
    // Only the first bound house counts. Its village is saved before the notification is posted,
    // so observers of the change run after the new selection has been handed to the helper.
    const Village village = House::fromServer(houses.first().toMap()).village();
    helper->saveVillage(village);
    setTitleLableText(village.name());
    NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
}

void PVCustomTitleView::setNeedsDisplay() {
    // The refresh doesn't read its notification, so it can be run without one.
    isWifiOPenDoorSetTitle(nullptr);
}

void PVCustomTitleView::changeTitleStyleWithBool(bool light) {
    if (light == m_nowStyle) return;
    applyLook(light);
    m_nowStyle = light;
}

void PVCustomTitleView::applyLook(bool light) {
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, light ? QColor(Qt::white) : kDarkTitle);
    m_titleLabel->setPalette(palette);
    const QString suffix = light ? QStringLiteral("_1") : QString();
    m_leftButton->setIcon(Image::named(QStringLiteral("SH_My_noLogin") + suffix));
    m_rightButton->setIcon(Image::named(QStringLiteral("SH_My_icon") + suffix));
    m_addressImageView->setPixmap(Image::named(QStringLiteral("index_address") + suffix));
}

void PVCustomTitleView::touchWithSender(QAbstractButton* sender) {
    // m_delegate is a QPointer and turns null when the delegate is destroyed; the stored action is
    // then no longer run, so it may capture the delegate.
    if (m_delegate && m_action) m_action(sender);
}

void PVCustomTitleView::resizeEvent(QResizeEvent*) {
    const int w = width();
    const int h = height();
    m_leftButton->setGeometry(0, (h - kButtonSize) / 2, kButtonSize, kButtonSize);
    m_rightButton->setGeometry(w - kButtonSize, (h - kButtonSize) / 2, kButtonSize, kButtonSize);
    const int middle = w - 2 * kButtonSize;
    // The name gets its natural width, capped at what the pin and a 4-point gap leave free. With w
    // = 304, middle is 216 and the cap 200; a name 64 wide gives contentWidth 80 and x = 68, so
    // the pin starts at 68 and the name at 84, both measured inside the village button.
    const int textWidth = qMin(m_titleLabel->sizeHint().width(), middle - kPinWidth - 4);
    const int contentWidth = kPinWidth + 4 + textWidth;
    m_villageButton->setGeometry(kButtonSize, 0, middle, h);
    const int x = (middle - contentWidth) / 2;
    m_addressImageView->setGeometry(x, (h - kPinHeight) / 2, kPinWidth, kPinHeight);
    m_titleLabel->setGeometry(x + kPinWidth + 4, 0, textWidth, h);
}

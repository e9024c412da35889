/*
 * Lays door rows out as a paged grid of picture keys, or an empty state with one button when there
 * are no rows. Data enters through setDataWith, which clears the scroll area, builds the new
 * controls, then sets the content width, the offset and the page control in that order, since the
 * later steps read what the earlier ones set. Taps on keys and on the empty state's button meet in
 * didSeleted, which runs the action given to touchDoorDelegate. The scroll area is made on first
 * use, and making it also fetches the app delegate that addKey reads.
 */
#include "DoorView.h"

#include "DidGetDeviceMess.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/PVAppDelegate.h"
#include "store/House.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/Bootstrap.h"
#include "ui/Rbtn.h"
#include "ui/c_testRunTime.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {
const int kPageControlHeight = 20;
const int kPageControlBottom = 25; // from the grid's bottom edge to the control's bottom
const int kInfoHeight = 30;
const int kInfoGap = 13; // from the info row's bottom to the button's top
const int kWarningSide = 20;
const int kWarningGap = 10;
const QSize kEmptyButtonSize(160, 36);
const QColor kInfoColor = QColor::fromRgbF(0.098f, 0.298f, 0.42f);
const QColor kButtonColor = QColor::fromRgbF(1.0f, 0.753f, 0.0f);

// Screens up to 568 points high have shorter keys.
bool isShortScreen() {
    // The limit falls between two whole heights: 568 × 0.338 is 191.98, under 192, while 569 ×
    // 0.338 is 192.32.
    return Screen::height() * 0.338 < 192;
}

// Goes by way of text, so a number sent as a string reads the same as a real one. Null, or text
// that is no whole number, gives 0.
int integerOf(const QVariant& value) {
    return Foundation::isNil(value) ? 0 : Foundation::describe(value).toInt();
}

// The "%@" of a control in the log: its class, object name and tag.
QString describeControl(const QWidget* control) {
    if (!control) return QString();
    return QStringLiteral("<%1: %2; tag = %3>")
        .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName())
        .arg(Tag::of(control));
}

// Whether the user has a house in the village.
bool hasHouseIn(const QString& villageId) {
    // Binds without a village id are passed over, so an empty `villageId` (no village selected)
    // matches no house.
    const QVariantList binds = UserInfoHelper::share()->getBindInfo();
    for (const QVariant& bind : binds) {
        const QString vid = House::fromServer(bind.toMap()).villageId();
        if (!vid.isEmpty() && vid == villageId) return true;
    }
    return false;
}

// Reads the status stored under DidGetDeviceMess. When none is stored the answer is false, and the
// empty state then depends on the user's houses alone.
bool lastFetchShowedNothing() {
    const QVariant status = UserDefaults::standardUserDefaults()
                                ->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess)
                                .value(DidGetDeviceMess::Status);
    return !Foundation::isNil(status) && Foundation::describe(status) == DidGetDeviceMess::NothingShown;
}
} // namespace

DoorView::DoorView(QWidget* parent)
    : QWidget(parent) {
    m_mPageControl = new PageControl(this);
    m_mPageControl->setObjectName(QStringLiteral("mPageControl"));
    m_mPageControl->setPageIndicatorTintColor(QColor(204, 204, 204));
    m_mPageControl->setCurrentPageIndicatorTintColor(kButtonColor);
}

DoorView* DoorView::loadFromNib() {
    auto* view = new DoorView;
    // The height is the width plus 50: a screen 375 wide gives a view of 375 × 425.
    view->setGeometry(0, 0, Screen::width(), int(std::lround(Screen::width() + 50.0)));
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

DoorView* DoorView::initWithFrame(const QRect& frame) {
    Q_UNUSED(frame); // the nib's view is the grid; its frame is the nib's
    return Nib::load<DoorView>(QLatin1String(kNibName));
}

PageControl* DoorView::mPageControl() const {
    return m_mPageControl;
}

// The target is held weakly and checked at each tap, so the action may capture the target without
// outliving it. A second call replaces the first pair.
void DoorView::touchDoorDelegate(QObject* target, Action action) {
    m_touchSuperVC = target;
    m_touchSuperAction = std::move(action);
}

qreal DoorView::keyWidth() {
    return Screen::width() / 3.0;
}

qreal DoorView::keyHeight() {
    return isShortScreen() ? keyWidth() - 15 : keyWidth();
}

ScrollView* DoorView::doorScroView() {
    if (!m_doorScroView) {
        // addKey uses this pointer without a null check, so the scroll area must exist before keys
        // are added; setDataWith sees to that by calling doorScroView first.
        m_APPdelegate = PVAppDelegate::shared();
        m_doorScroView = new ScrollView(this);
        m_doorScroView->setObjectName(QStringLiteral("doorScroView"));
        m_doorScroView->setGeometry(0, kScrollTop, Screen::width(), height() - kScrollHeightLess);
        m_doorScroView->setShowsHorizontalScrollIndicator(false);
        m_doorScroView->setShowsVerticalScrollIndicator(false);
        m_doorScroView->setDelegate(this);
        m_doorScroView->show();
        // The page control was made in the constructor, before this sibling, and would otherwise
        // lie underneath it.
        if (m_mPageControl) m_mPageControl->raise();
    }
    return m_doorScroView;
}

// Moves just the page control; the scroll area keeps the size it was made with. At a height of 425
// the control's top is at 425 − 25 − 20 = 380.
void DoorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_mPageControl)
        m_mPageControl->setGeometry(0, height() - kPageControlBottom - kPageControlHeight, width(),
                                    kPageControlHeight);
}

void DoorView::setDataWith(const QList<QVariantMap>& doors) {
    m_doorMuList = doors;
    ScrollView* scroll = doorScroView();
    // The search returns a list of its own, so children can be deleted while it is walked. They go
    // at once rather than later, so old keys never share the content with new ones.
    const QList<QWidget*> old = scroll->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : old)
        delete child;
    const qreal pageWidth = Screen::width();
    const QSizeF contentSize(pageWidth, height() - kScrollHeightLess);
    if (doors.isEmpty()) {
        addEmptyState();
        scroll->setContentSize(contentSize);
        // Must follow setContentSize, as the furthest offset allowed is worked out from the new
        // content width.
        keepOffsetWithinContent();
        if (m_mPageControl) m_mPageControl->hide();
        return;
    }
    if (m_mPageControl) {
        m_mPageControl->show();
        m_mPageControl->setHidesForSinglePage(true);
    }
    for (int i = 0; i < doors.size(); ++i)
        addKey(i, doors.at(i));
    // Rounds up: 9 doors give (9 + 8) / 9 = 1 page, 10 doors give 18 / 9 = 2.
    const int pages = int((doors.size() + kKeysPerPage - 1) / kKeysPerPage);
    scroll->setContentSize(QSizeF(pages * pageWidth, contentSize.height()));
    keepOffsetWithinContent();
    if (m_mPageControl) {
        m_mPageControl->setNumberOfPages(pages);
        m_mPageControl->setCurrentPage(int(scroll->contentOffset().x() / pageWidth));
    }
    scroll->setPagingEnabled(true);
}

void DoorView::addKey(int index, const QVariantMap& door) {
    const qreal width = keyWidth();
    const qreal height = keyHeight();
    // Up to three doors use the middle row. Otherwise rows fill from the bottom: indexes 0-2 give
    // row 2, 3-5 row 1, 6-8 row 0, and index 9 starts again at row 2 on the next page.
    const qreal row = m_doorMuList.size() < 4 ? 1 : 2 - (index / 3) % 3;
    // With a screen 375 wide, index 10 is in column 1 of page 1: x = 125 + 375 = 500.
    QRectF frame((index % 3) * width + (index / kKeysPerPage) * Screen::width(), height * row, width, height);
    // The number runs from 1 to 8 and then 0: the ninth key of a page (index 8) takes
    // "DoorList_key_0".
    QString picture = QStringLiteral("DoorList_key_%1").arg((index + 1) % kKeysPerPage);
    if (m_doorMuList.size() == 1) {
        // Moves the key but keeps its size. In a 375 × 425 view the corner comes to x 125, y about
        // 127.
        frame.moveTopLeft(QPointF(Screen::width() / 3.0, this->height() / 3.0 - 15));
        picture = QStringLiteral("DoorList_key_OpenDuLi");
    }
    auto* key = new Rbtn(frame.toRect(), doorScroView()->contentView());
    key->setObjectName(QStringLiteral("doorKey"));
    Tag::set(key, index + 1);
    key->setTitle(Foundation::isNil(door.value(QStringLiteral("devDes")))
                      ? QString()
                      : Foundation::describe(door.value(QStringLiteral("devDes"))));
    const bool wifiOnly = integerOf(door.value(QStringLiteral("species"))) == 1;
    // Checked when the key is built, so a change of Wi-Fi shows after the next setDataWith. This
    // picture also replaces the one for a single door.
    if (wifiOnly && m_APPdelegate->doorData().isEmpty()) {
        picture = QStringLiteral("DoorList_key_duLi");
        key->setImage(Image::named(picture));
    } else {
        key->setImage(Image::named(picture));
        const QPointer<DoorView> self(this);
        key->addTarget(
            this,
            [self](Rbtn* sender) {
                if (self) self->didSeleted(sender);
            },
            Rbtn::kControlEventTouchUpInside);
    }
    // Set after both branches, so it names the picture really shown.
    key->setProperty(kImageNameProperty, picture);
    key->show();
}

void DoorView::addEmptyState() {
    QWidget* content = doorScroView()->contentView();
    const int viewWidth = Screen::width();
    auto* button = new QPushButton(content);
    button->setObjectName(QStringLiteral("emptyStateButton"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(
        QRect(QPoint(viewWidth / 2 - kEmptyButtonSize.width() / 2, kEmptyButtonTop), kEmptyButtonSize));
    button->setFont(Font::systemFontOfSize(13));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    Bootstrap::setBackgroundColor(button, kButtonColor, Bootstrap::StateNormal);
    Layer* layer = Layer::of(button);
    layer->setCornerRadius(kEmptyButtonSize.height() / 2.0);
    layer->setMasksToBounds(true);
    // A house in the selected village, or a last fetch that showed nothing, means binding is not
    // what is lacking, so a reload is offered. Title and attached key both follow this one flag
    // and must stay in step.
    const bool reload = hasHouseIn(UserInfoHelper::share()->getSelectVillageId()) || lastFetchShowedNothing();
    button->setText(reload ? kReloadTitle : kBindTitle);
    c_testRunTime::setTestRunTimeDic(button, {{QStringLiteral("key"), reload ? kReLoad : kGoBing}});
    const QPointer<DoorView> self(this);
    connect(button, &QPushButton::clicked, this, [self, button] {
        if (self) self->didSeleted(button);
    });
    button->show();

    // The info row: the warning sign, 10 points, then the text; centred above the button.
    auto* info = new QWidget(content);
    info->setObjectName(QStringLiteral("emptyStateInfo"));
    auto* label = new QLabel(kNoDoorsText, info);
    label->setObjectName(QStringLiteral("emptyStateLabel"));
    label->setFont(Font::systemFontOfSize(13));
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, kInfoColor);
    label->setPalette(labelPalette);
    // One point more than the measured text, so that rounding does not cut the last character.
    const int labelWidth = QFontMetrics(label->font()).horizontalAdvance(kNoDoorsText) + 1;
    label->setGeometry(kWarningSide + kWarningGap, 0, labelWidth, kInfoHeight);
    auto* warning = new QLabel(info);
    warning->setObjectName(QStringLiteral("emptyStateWarning"));
    warning->setScaledContents(true);
    warning->setPixmap(Image::named(QStringLiteral("DoorList_jingTanHao")));
    warning->setGeometry(0, (kInfoHeight - kWarningSide) / 2, kWarningSide, kWarningSide);
    const int infoWidth = kWarningSide + kWarningGap + labelWidth;
    // The row's top is 135 − 13 − 30 = 92. With a label 80 wide the row is 110 wide, and on a 375
    // screen starts at x 132.
    info->setGeometry((viewWidth - infoWidth) / 2, kEmptyButtonTop - kInfoGap - kInfoHeight, infoWidth,
                      kInfoHeight);
    info->show();
}

void DoorView::keepOffsetWithinContent() {
    ScrollView* scroll = doorScroView();
    // After going from three pages to one at width 375, the last page is at 0 and an offset of 750
    // is pulled back to it. The floor of 0 covers content narrower than the screen.
    const qreal lastPage = qMax<qreal>(0, scroll->contentSize().width() - Screen::width());
    if (scroll->contentOffset().x() > lastPage)
        scroll->setContentOffset(QPointF(lastPage, scroll->contentOffset().y()));
}

void DoorView::didSeleted(QWidget* control) {
    // Described first: what the tap sets off may rebuild the grid and take the control with it.
    const QString described = describeControl(control);
    // With the target gone or no action set, the tap is just logged. Nothing after this call
    // touches the view's members, since the action may also destroy the view.
    if (m_touchSuperVC && m_touchSuperAction) m_touchSuperAction(control);
    Log::write(QStringLiteral("---%1---").arg(described));
}

void DoorView::reloadDooreScrollViewWithDoor(int door) {
    Q_UNUSED(door);
}

// The indicator changes when the scroll comes to rest, not during the drag. Division truncates: at
// width 375, offset 375 is page 1 and 374 still page 0.
void DoorView::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (m_mPageControl)
        m_mPageControl->setCurrentPage(int(scrollView->contentOffset().x() / Screen::width()));
}

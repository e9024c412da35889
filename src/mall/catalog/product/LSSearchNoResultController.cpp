/*
 * Builds the page for a keyword that found nothing: a sort bar, a message with the keyword, a
 * button back to the search, and suggested products below. The views are made first, then filled
 * with the keyword, then laid out, and only then are the suggestions asked for, since each step
 * uses what the one before it made. The scroll view, the container and its height constraint are
 * handed to the base page, and a change of the constraint's constant resizes the container and the
 * scroll range together. Suggestions reach the base page through setDatas, followed by a reload
 * and a new layout. The sort buttons change only their own look and ask for no data.
 */
#include "LSSearchNoResultController.h"

#include "mall/member/MallPageSupport.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/TextFieldGate.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/LayoutConstraint.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/ScreenScale.h"
#include "platform/ui/views/Window.h"
#include "shell/LSGetHotClass.h"
#include "ui/PopCancel.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kSortBarHeight = 40;
constexpr int kFourInchHeight = Screen::kProfile320x568.height();
const QColor kPlainSortTitle = QColor::fromRgbF(0.184f, 0.125f, 0.106f);
const QColor kKeywordGrey = QColor(102, 102, 102);
const QString kDownUnselected = QStringLiteral("sort_down_unselect.png");
const QString kDownSelected = QStringLiteral("sort_down_select.png");
const QString kUpSelected = QStringLiteral("sort_up_select.png");

// Before there is a key window, the screen's size stands in for it.
QSize windowSize() {
    return Window::keyWindow() ? Window::keyWindow()->size() : Screen::size();
}
} // namespace

LSSearchNoResultController::LSSearchNoResultController(QObject* parent)
    : NLMainTableViewController(parent) {}

LSSearchNoResultController::~LSSearchNoResultController() = default;

// The keyword is given before the view loads, because the title field and the message read
// m_searchWord only while the view is being built. The page has no parent, so the caller owns it
// until it is pushed.
LSSearchNoResultController* LSSearchNoResultController::controllerWithSearchWord(const QString& searchWord) {
    auto* page = new LSSearchNoResultController;
    page->initWithSearchWord(searchWord);
    return page;
}

int LSSearchNoResultController::contentHeight() {
    // Compares pixels, not points: 480 points at scale 2 make 960, which is not above the limit,
    // so 150 is taken off below; 568 points make 1136, and 200 is taken off.
    const bool tall = Screen::height() * ScreenScale::scale() > 960;
    return windowSize().height() - NavigationController::kContentTopUnderOpaqueBar - 50 - (tall ? 200 : 150);
}

void LSSearchNoResultController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(Qt::white));
    setView(view);
}

void LSSearchNoResultController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    buildLayout();
    buildUI();
    view()->installEventFilter(this);
    // Called directly because the event filter has only just been installed and has seen no resize
    // yet.
    layoutContent();
    getNeedData();
    // The suggestions are the selected village's: under another village they go at once, and the
    // chosen one's are asked (at once, or as the page shows again).
    new ShownFor(
        this, ShownFor::Scope::VillageOnly,
        [this] {
            // The list is emptied before the grid reloads, then the layout follows; a reply in
            // getNeedData goes through the same order.
            setDatas({});
            scrollView2()->reloadData();
            reLayoutViews();
        },
        [this] { getNeedData(); });
}

bool LSSearchNoResultController::eventFilter(QObject* watched, QEvent* event) {
    // isViewLoaded comes first, so view() is not asked for on a page without one. The resize is
    // only watched: the event still goes on to the base page, whose answer is returned.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize) layoutContent();
    return NLMainTableViewController::eventFilter(watched, event);
}

// The page's layout file: the sort bar in the header, the message and the search-again button.
void LSSearchNoResultController::buildLayout() {
    const int width = Screen::width();
    m_scollerView = new ScrollView(view());
    m_scollerView->setObjectName(QStringLiteral("scollerView"));
    m_scollerView->setGeometry(view()->rect());
    m_container = new QWidget(m_scollerView->contentView());
    m_container->setGeometry(0, 0, width, contentHeight());
    // Its parent is this page and not the container, so it can outlive the widgets; the handler
    // below therefore checks them before use.
    m_containerHeight = new LayoutConstraint(contentHeight(), this);
    // The container holds the content, the band and the grid; the scroll reaches all of it.
    connect(m_containerHeight.data(), &LayoutConstraint::constantChanged, this, [this](double constant) {
        if (!m_container || !m_scollerView) return;
        // The container never gets lower than the page's own content: with a content height of
        // 300, a constant of 240 gives 300 and one of 900 gives 900.
        const int height = qMax(contentHeight(), int(constant));
        m_container->resize(m_container->width(), height);
        // Set along with the container's height, or the lower part of a taller container could not
        // be scrolled to.
        m_scollerView->setContentSize(QSizeF(m_container->width(), height));
    });

    m_headerView = new QWidget(m_container);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setGeometry(0, 0, width, kSortBarHeight);
    // Whole-number division: a width of 320 gives 106 for each button, and the last 2 stay empty
    // at the right.
    const int third = width / 3;
    const auto sortButton = [&](const char* name, const QString& title, int index) {
        auto* button = new QPushButton(title, m_headerView);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(Font::systemFontOfSize(14));
        button->setLayoutDirection(Qt::RightToLeft); // the arrow after the title
        // Two less than the bar's height, which leaves the strip at the bottom for the underline.
        button->setGeometry(index * third, 0, third, kSortBarHeight - 2);
        // The first button starts as the chosen one, in the accent colour and without an arrow;
        // the other two start plain with the unselected down arrow.
        MallPageSupport::setTitleColour(button, index == 0 ? MallPageSupport::kAccent : kPlainSortTitle);
        if (index > 0) MallPageSupport::setButtonImage(button, kDownUnselected);
        connect(button, &QPushButton::clicked, this, [this, button] { orderRules(button); });
        return button;
    };
    m_morenBtn = sortButton("morenBtn", QStringLiteral("默认"), 0);
    m_sellAmountBtn = sortButton("sellAmountBtn", QStringLiteral("销量"), 1);
    m_priceAmountBtn = sortButton("priceAmountBtn", QStringLiteral("价格"), 2);
    m_underlineLabel = new QLabel(m_headerView);
    m_underlineLabel->setObjectName(QStringLiteral("underlineLabel"));
    m_underlineLabel->setAutoFillBackground(true);
    m_underlineLabel->setPalette(QPalette(MallPageSupport::kAccent));
    // Centred under the first button, to match its accent colour: with a third of 106 it starts at
    // 23.
    m_underlineLabel->setGeometry((third - 60) / 2, kSortBarHeight - 2, 60, 2);

    m_noDataDisPlayView = new QWidget(m_container);
    m_noDataDisPlayView->setObjectName(QStringLiteral("noDataDisPlayView"));
    m_noDataDisPlayView->setGeometry(0, kSortBarHeight, width, 64);
    auto* picture = new QLabel(m_noDataDisPlayView);
    picture->setScaledContents(true);
    picture->setPixmap(Image::named(QStringLiteral("LoadFail_noData")));
    picture->setGeometry((width - 64) / 2, 10, 64, 48);
    m_msgLabel = new QLabel(m_container);
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));
    m_msgLabel->setWordWrap(true);
    m_msgLabel->setFont(Font::systemFontOfSize(14));
    m_msgLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(102, 102, 102); }"));
    // With a bar of 40 the message spans 108 to 150, room for two lines or so at this font size,
    // and the button below it starts at 156.
    m_msgLabel->setGeometry(15, kSortBarHeight + 68, width - 30, 42);
    m_reSearchBtn = new QPushButton(QStringLiteral("重新搜索"), m_container);
    m_reSearchBtn->setObjectName(QStringLiteral("reSearchBtn"));
    m_reSearchBtn->setFocusPolicy(Qt::NoFocus);
    m_reSearchBtn->setFont(Font::systemFontOfSize(15));
    m_reSearchBtn->setGeometry((width - 140) / 2, kSortBarHeight + 116, 140, 35);
    connect(m_reSearchBtn.data(), &QPushButton::clicked, this, &LSSearchNoResultController::reSearchBtnClick);

    // Set once all three exist, and before viewDidLoad goes on to layoutContent, which calls the
    // base page's reLayoutViews.
    setScrollView1(m_scollerView);
    setLikeVew(m_container);
    setLikeHeightConstraint(m_containerHeight);
    // Reserved at the bottom for the owner (the base page does not use it): more on a 4-inch screen.
    setBottomHeight(Screen::height() == kFourInchHeight ? 250 : 200);
}

void LSSearchNoResultController::buildUI() {
    PopCancel::initPopToViewcontroller(this, true);
    auto* line = new QWidget(m_headerView);
    line->setObjectName(QStringLiteral("headerLine"));
    line->setAutoFillBackground(true);
    line->setPalette(QPalette(QColor::fromRgbF(0.8f, 0.8f, 0.8f)));
    // Half a point on the phone; one pixel is the thinnest line here.
    line->setGeometry(0, m_headerView->height() - 1, Screen::width(), 1);
    buildTitleField();
    buildRecommendationView();
}

void LSSearchNoResultController::buildTitleField() {
    auto* box = new QWidget;
    // The name is also the selector in the style sheet below, which keeps the background to the
    // box and off the icon and the field inside it. Renaming one means renaming the other.
    box->setObjectName(QStringLiteral("titleBox"));
    box->setFixedSize(300, 30);
    box->setAttribute(Qt::WA_StyledBackground, true);
    box->setStyleSheet(
        QStringLiteral("#titleBox { background: rgba(255, 255, 255, 0.44); border-radius: 5px; }"));
    auto* icon = new QLabel(box);
    icon->setScaledContents(true);
    icon->setPixmap(Image::named(QStringLiteral("searchBar")));
    icon->setGeometry(10, 8, 14, 14);
    m_titleField = new QLineEdit(box);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setGeometry(24, 0, 240, 30);
    m_titleField->setFont(Font::systemFontOfSize(14));
    m_titleField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The colours go in the palette: a colour in the style sheet would also make the keyword's,
    // at half its opacity, over the one below.
    m_titleField->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding-left: 4px; }"));
    QPalette palette = m_titleField->palette();
    palette.setColor(QPalette::Text, QColor::fromRgbF(1, 1, 1, 0.44));
    // The keyword in grey: white on the light box over the bar's yellow could not be read.
    palette.setColor(QPalette::PlaceholderText, kKeywordGrey);
    m_titleField->setPalette(palette);
    // The keyword is shown as the placeholder, so the field itself holds no text and the grey
    // placeholder colour is the one seen.
    m_titleField->setPlaceholderText(m_searchWord);
    const QPointer<LSSearchNoResultController> self(this);
    // The field is a way back and not an input: the callback pops this page and answers false to
    // the gate. The guarded pointer covers a callback that comes after the page is gone.
    TextFieldGate::install(m_titleField, [self](QLineEdit*) {
        if (self && self->navigationController())
            self->navigationController()->popViewControllerAnimated(true);
        return false;
    });
    navigationItem()->setTitleView(box);
}

void LSSearchNoResultController::buildRecommendationView() {
    const QString message = Foundation::formatted(kMessageFormat, {m_searchWord});
    m_msgLabel->setText(message);
    // Measures the message as if it were on one line. On a screen 320 wide the label has 290: a
    // message of 200 fits and is centred, one of 400 wraps and is set from the left.
    const int oneLine = m_msgLabel->fontMetrics().horizontalAdvance(message);
    m_msgLabel->setAlignment((oneLine < m_msgLabel->width() ? Qt::AlignHCenter : Qt::AlignLeft) |
                             Qt::AlignTop);
    // Both radii come from half the button's height of 35: a whole 17 in the style sheet, 17.5 on
    // the layer.
    m_reSearchBtn->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                                "border-radius: 17px; }")
                                     .arg(MallPageSupport::kAccent.name()));
    Layer::of(m_reSearchBtn)->setCornerRadius(17.5);
}

void LSSearchNoResultController::layoutContent() {
    // Without the scroll view there is nothing to lay out yet, so a call ahead of buildLayout does
    // nothing.
    if (!m_scollerView) return;
    const int height = contentHeight();
    m_scollerView->setGeometry(view()->rect());
    m_scollerView->setContentSize(QSizeF(windowSize().width(), height));
    setScrollContentSize(height);
    // Comes last, after the base page has been given the new height through setScrollContentSize.
    reLayoutViews();
}

void LSSearchNoResultController::getNeedData(const QVariant& unused) {
    Q_UNUSED(unused);
    // The fields are put together at each call, so asking again after a change of village does not
    // reuse the earlier ones.
    const QVariantMap fields =
        IdentityFields::mallVillageNow({{QStringLiteral("recommendType"), QStringLiteral("interested")}});
    // The page may be closed while the request runs, and the callback then finds null and stops.
    const QPointer<LSSearchNoResultController> self(this);
    LSGetHotClass::getAllActivity(fields, [self](const QVariant& reply, const FailedRequest& failure) {
        if (!self) return;
        // Anything but a success counts as an empty list, which empties the grid.
        QVariant products = QVariantList();
        if (!failure.isFailure() && ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
            products = reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
        // A success whose "resultList" is missing or is no list stops here and leaves the grid as
        // it was, unlike a failure or a refusal, which goes on with the empty list and clears it.
        if (products.typeId() != QMetaType::QVariantList) return;
        self->setDatas(products.toList());
        self->scrollView2()->reloadData();
        self->reLayoutViews();
    });
}

void LSSearchNoResultController::orderRules(QPushButton* sender) {
    moveUnderLineLabelWithAnimationWith(sender);
    // All three titles are set from the sender on each tap, so the button chosen before goes back
    // to plain without the page having to remember it.
    MallPageSupport::setTitleColour(m_morenBtn,
                                    sender == m_morenBtn ? MallPageSupport::kAccent : kPlainSortTitle);
    MallPageSupport::setTitleColour(m_sellAmountBtn,
                                    sender == m_sellAmountBtn ? MallPageSupport::kAccent : kPlainSortTitle);
    MallPageSupport::setTitleColour(m_priceAmountBtn,
                                    sender == m_priceAmountBtn ? MallPageSupport::kAccent : kPlainSortTitle);
    MallPageSupport::setButtonImage(m_sellAmountBtn,
                                    sender == m_sellAmountBtn ? kDownSelected : kDownUnselected);
    if (sender == m_priceAmountBtn) {
        // The image name on the button is the only record of the direction, so it is read before
        // the image changes. The first tap on the price finds the unselected arrow and shows the
        // selected down arrow, the second shows up, the third down again.
        const bool wasDown = m_priceAmountBtn->property("imageName").toString() == kDownSelected;
        MallPageSupport::setButtonImage(m_priceAmountBtn, wasDown ? kUpSelected : kDownSelected);
    } else {
        // Choosing another column drops the direction, so the next tap on the price starts with
        // down again.
        MallPageSupport::setButtonImage(m_priceAmountBtn, kDownUnselected);
    }
}

void LSSearchNoResultController::moveUnderLineLabelWithAnimationWith(QPushButton* button) {
    const QPoint centre = Animation::currentCenter(m_underlineLabel);
    // The button and the underline share the header as parent, so their centres can be compared
    // directly. With thirds of 106 the middle button spans 106 to 211, and its centre is 158 in
    // whole numbers.
    const int x = button->geometry().center().x();
    // A second tap on the same button, such as one that turns the price arrow, starts no animation
    // once the line stands there.
    if (centre.x() == x) return;
    Animation::animate(kUnderlineSeconds, {Animation::center(m_underlineLabel, QPoint(x, centre.y()))}, {},
                       {.context = this});
}

// Goes back one page, as a tap on the title field does; a page on no navigation stack stays as it
// is.
void LSSearchNoResultController::reSearchBtnClick() {
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

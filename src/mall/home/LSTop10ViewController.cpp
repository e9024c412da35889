/*
 * Shows a best-seller list as sideways pages, one table per product type, under a row of type
 * buttons. The cart is loaded first, then the types and the list are asked for; the types' reply
 * builds the buttons and tables and asks for the list again. A tap only scrolls: the type changes
 * when the pages come to rest, through changeView and clearButton, which load that type's list.
 * The chosen type is held in m_type, empty for all types, and a reply is matched against it before
 * use. Button tags count from 1 and pages from 0, so most conversions here subtract one.
 */
#include "LSTop10ViewController.h"

#include "mall/catalog/parts/LSShopCell.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSCartBadgeNumber.h"
#include "shell/LSClassIfication.h"
#include "shell/LSRequestObj.h"
#include "store/UserDefaultsKeys.h"

namespace {
const QColor kStripGrey = QColor::fromRgbF(236 / 255.0, 236 / 255.0, 236 / 255.0);

// A type button's look: chosen, system font 14 in amber; else 13 in grey 52.
void showChosen(QPushButton* button, bool chosen) {
    button->setProperty("selected", chosen);
    button->setFont(Font::systemFontOfSize(chosen ? 14 : 13));
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: white; color: %1; }")
            .arg(chosen ? QStringLiteral("rgb(255, 192, 0)") : QStringLiteral("rgb(52, 52, 52)")));
}

// The rank badge of a row: the first three rows carry "top1" to "top3".
void showRank(LSShopCell* cell, int row) {
    // Set both ways for any row, so a cell that carried a badge before loses it at row 3 or later.
    // Row 0 uses topImage and rows 1 and 2 use topImage2: row 1 shows "top2" in topImage2 and
    // hides topImage.
    cell->topView()->setVisible(row >= 0 && row < 3);
    if (row < 0 || row >= 3) return;
    const QString name = QStringLiteral("top%1").arg(row + 1);
    QLabel* shown = row == 0 ? cell->topImage() : cell->topImage2();
    QLabel* hidden = row == 0 ? cell->topImage2() : cell->topImage();
    shown->setPixmap(Image::named(name));
    shown->setProperty("imageName", name);
    shown->show();
    hidden->hide();
}
} // namespace

LSTop10ViewController::LSTop10ViewController(QObject* parent)
    : PromotionListPage({QPoint(16, -4), false, false}, parent) {}

LSTop10ViewController::~LSTop10ViewController() {
    // The tables and the scroll views go with the view, after this page: they must not call it.
    if (m_scrollV) {
        // m_scrollV is null when the view was never loaded, and then there are no tables to detach
        // either.
        m_scrollV->setDelegate(nullptr);
        for (TableView* table : m_scrollV->contentView()->findChildren<TableView*>()) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

void LSTop10ViewController::viewDidLoad() {
    PromotionListPage::viewDidLoad();
    LSCartBadgeNumber::shareBadge()->setCartNumber(
        UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum));
    m_startPointX = 0;
    m_muArray.clear();
    setTitle(kTitle);
    const int width = view()->width();
    const int height = view()->height();

    m_topNaviV = new QWidget(view());
    m_topNaviV->setObjectName(QStringLiteral("topNaviV"));
    m_topNaviV->setGeometry(0, 0, width, kStripHeight);
    m_topNaviV->setAutoFillBackground(true);
    m_topNaviV->setPalette(QPalette(kStripGrey));
    m_navScrollV = new ScrollView(m_topNaviV);
    m_navScrollV->setObjectName(QStringLiteral("navScrollV"));
    m_navScrollV->setGeometry(0, 0, width, kStripHeight);
    m_navScrollV->setShowsHorizontalScrollIndicator(false);
    m_navScrollV->setShowsVerticalScrollIndicator(false);
    m_navScrollV->hide(); // until the types arrive

    m_scrollV = new ScrollView(view());
    m_scrollV->setObjectName(QStringLiteral("scrollV"));
    // The pages start one point below the strip, at 45, which leaves a thin line between them. The
    // height takes off the navigation bar, the strip and the cart bar.
    m_scrollV->setGeometry(0, kStripHeight + 1, width,
                           Screen::height() - NavigationController::kContentTopUnderOpaqueBar - kStripHeight -
                               m_bottomViewHeight);
    m_scrollV->setBackgroundColor(kBackgroundGrey);
    m_scrollV->setPagingEnabled(true);
    m_scrollV->setShowsHorizontalScrollIndicator(false);
    m_scrollV->setShowsVerticalScrollIndicator(false);
    m_scrollV->setDelegate(this);

    m_cartBar->build(view(), QRect(0, height - m_bottomViewHeight, width, m_bottomViewHeight));
    m_cartBar->bottomView()->raise();

    // The first list request does not wait for the types. No type is chosen yet, so it asks for
    // "01"; addView2Page asks again once the first table exists to show the rows.
    const QPointer<LSTop10ViewController> self(this);
    loadCartThenList([self] {
        if (!self) return;
        self->getCare();
        self->getNeedData();
    });
}

void LSTop10ViewController::viewWillAppear(bool animated) {
    PromotionListPage::viewWillAppear(animated);
    // The bar's sizes grow with a wide screen once, the first time the page shows.
    if (m_barScaled) return;
    m_barScaled = true;
    // On a 450-point screen the factor is 450 / 375 = 1.2; at 375 or less the bar keeps its sizes.
    if (Screen::width() > 375) m_cartBar->scaleConstants(Screen::width() / 375.0);
}

qreal LSTop10ViewController::pageWidth() const {
    return m_scrollV ? m_scrollV->width() : Screen::width();
}

// Tags start at 1, so the button tagged 3 stands for page 2. m_chosenButton is a QPointer and
// turns null when clearPages deletes the buttons; page 0 is the answer then.
int LSTop10ViewController::chosenPage() const {
    return m_chosenButton ? Tag::of(m_chosenButton) - 1 : 0;
}

QPushButton* LSTop10ViewController::typeButton(int tag) const {
    return m_navScrollV ? qobject_cast<QPushButton*>(Tag::find(m_navScrollV->contentView(), tag)) : nullptr;
}

void LSTop10ViewController::showCartRows() {
    if (!m_scrollV) return;
    for (TableView* table : m_scrollV->contentView()->findChildren<TableView*>())
        table->reloadData();
}

// Table tags start at 32100, so page 2 is looked up as 32102. An index without a table gives
// nullptr, which changeView relies on.
TableView* LSTop10ViewController::pageTable(int index) const {
    return m_scrollV ? qobject_cast<TableView*>(Tag::find(m_scrollV->contentView(), kTableTag + index))
                     : nullptr;
}

// --- the types ---

void LSTop10ViewController::getCare() {
    const QPointer<LSTop10ViewController> self(this);
    HttpTask* request = LSClassIfication::getAllActivityWithTypeId(
        kAllTypes, [self](const QVariant& reply, const FailedRequest& failure) {
            ProgressHUD::dismiss(self);
            if (self) self->typesReply(reply, failure);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSTop10ViewController::typesReply(const QVariant& reply, const FailedRequest& failure) {
    const QRect whole(0, 0, Screen::width(),
                      Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    // Worked out before the early returns because listReply reads it later. A good type list after
    // a failed one clears it again.
    m_typesFailed = failure.isFailure() ||
                    Foundation::textOf(reply.toMap().value(ReplyEnvelope::Code)) != QLatin1String("200");
    if (failure.isFailure()) {
        showFailure(whole, kNoConnection, MallPageSupport::kNetworkError);
        return;
    }
    if (Foundation::textOf(reply.toMap().value(ReplyEnvelope::Code)) != QLatin1String("200")) {
        showFailure(whole, kNoData, MallPageSupport::kDataError);
        return;
    }
    // No data dictionary, no list or no entries: "全部" alone.
    const QVariant list = reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("typeList"));
    // The first entry has a name but no code, which clearButton reads as every type. Two types in
    // the reply therefore make three entries, with button tags 1 to 3.
    QVariantList types{QVariantMap{{QStringLiteral("productTypeName"), kAllName}}};
    if (list.typeId() == QMetaType::QVariantList) types << list.toList();
    createTwo(types);
}

// Must run before new buttons and tables are made, since their tags would otherwise exist twice
// and the lookups by tag could find an old one. findChildren returns a list of its own, so
// deleting during the loop does not disturb it. The QPointers to the deleted table, button and
// underline become null by themselves.
void LSTop10ViewController::clearPages() {
    for (QPushButton* button :
         m_navScrollV->contentView()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        delete button;
    for (TableView* table : m_scrollV->contentView()->findChildren<TableView*>(Qt::FindDirectChildrenOnly))
        delete table;
    m_scrollV->setContentOffset(QPointF(0, 0));
    m_navScrollV->setContentOffset(QPointF(0, 0));
    m_type.reset();
    m_startPointX = 0;
}

void LSTop10ViewController::createTwo(const QVariantList& types) {
    clearPages();
    m_arT = types;
    const int count = int(types.size());
    for (int i = 0; i < count; ++i) {
        auto* button = new QPushButton(m_navScrollV->contentView());
        button->setFocusPolicy(Qt::NoFocus);
        // Buttons stand side by side without a gap: the third, at i = 2, starts at 10 + 75 * 2 =
        // 160.
        button->setGeometry(kButtonX + kButtonWidth * i, 0, kButtonWidth, kButtonHeight);
        button->setText(Foundation::textOf(types.at(i).toMap().value(QStringLiteral("productTypeName"))));
        Tag::set(button, i + 1);
        showChosen(button, i == 0);
        connect(button, &QPushButton::clicked, this, [this, button] { actionbtn(button); });
        if (i == 0) {
            // The underline is a child of the chosen button and is deleted with it in clearPages,
            // so a second type list finds the pointer null and makes a new one.
            if (!m_lineView) {
                m_lineView = new QWidget;
                m_lineView->setObjectName(QStringLiteral("lineView"));
                m_lineView->setAutoFillBackground(true);
                m_lineView->setPalette(QPalette(QColor(255, 192, 0)));
            }
            m_lineView->setParent(button);
            // The halves are whole-number divisions: 75 / 2 - 55 / 2 = 37 - 27 = 10, so the line
            // starts 10 points into the button.
            m_lineView->setGeometry(kButtonWidth / 2 - kLineWidth / 2, button->height() - 1, kLineWidth, 1);
            m_lineView->show();
            m_chosenButton = button;
            actionbtn(button);
        }
        button->show();
    }
    // Four buttons give 320: they end at 10 + 300 = 310, and the remaining 10 mirror the margin at
    // the left.
    m_navScrollV->setContentSize(QSizeF(kButtonWidth * count + 20, kStripHeight));
    m_navScrollV->contentView()->setAutoFillBackground(true);
    m_navScrollV->contentView()->setPalette(QPalette(Qt::white));
    m_navScrollV->show();
    m_scrollV->setBounces(false);
    addView2Page(m_scrollV, count);
}

void LSTop10ViewController::addView2Page(ScrollView* scrollView, int count, const QRect&) {
    const qreal width = scrollView->width();
    const qreal height = scrollView->height();
    const QPointer<LSTop10ViewController> self(this);
    for (int i = 0; i < count; ++i) {
        auto* table = new TableView(scrollView->contentView());
        // With pages 375 wide, the table of page 2 starts at 750. The offsets set in actionbtn and
        // read in changeView use the same step.
        table->setGeometry(int(i * width), 0, int(width), int(height));
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setBackgroundColor(kBackgroundGrey);
        registerShopCell(table);
        table->setDataSource(this);
        table->setDelegate(this);
        table->setRefreshHeader(new RefreshHeader([self] {
            if (self) self->getNeedData();
        }));
        Tag::set(table, kTableTag + i);
        table->show();
        if (i == 0) {
            // Set before the request, because getNeedData notes the current table to end its
            // refresh header when the reply comes.
            m_tableView = table;
            getNeedData();
        }
    }
    scrollView->setContentSize(QSizeF(count * width, height));
}

// --- the list ---

void LSTop10ViewController::getNeedData() {
    QVariantMap fields = recommendationFields(kRecommendType);
    fields.insert(QStringLiteral("productType"), m_type.value_or(kAllTypes));
    // The type and the table are noted as they are now, since both may change before the reply.
    // The noted type lets listReply recognise an outdated answer.
    const std::optional<QString> asked = m_type;
    const QPointer<TableView> pulled = m_tableView;
    const QPointer<LSTop10ViewController> self(this);
    requestList(fields, [self, asked, pulled](const QVariant& reply, const FailedRequest& failure) {
        // Done before the type is compared, so the header of the table that was pulled ends even
        // when its list is then dropped.
        if (pulled) LSRequestObj::defaultHelper()->endRef(pulled, 0);
        self->listReply(asked, reply, failure);
    });
}

void LSTop10ViewController::listReply(const std::optional<QString>& asked, const QVariant& reply,
                                      const FailedRequest& failure) {
    // Another type was chosen meanwhile: its own request runs, and this list is not its.
    if (m_type != asked) return;
    // The current table may differ from the one noted with the request when the pages moved in
    // between, so its header is ended too.
    if (m_tableView) LSRequestObj::defaultHelper()->endRef(m_tableView, 0);
    ProgressHUD::dismiss(this);
    // Over the pages and the cart bar, under the strip.
    const QRect pages(0, kStripHeight, Screen::width(), m_scrollV->height() + m_bottomViewHeight);
    const ListOutcome outcome = showListReply(reply, failure, pages, pages);
    if (outcome == ListOutcome::Failed && m_tableView) m_tableView->reloadData();
    // Without types there is no page for the list: the types' failure and its button stay.
    if (outcome == ListOutcome::Shown && m_typesFailed && loadFaildView()) loadFaildView()->show();
}

void LSTop10ViewController::reloadData(QAbstractButton*) {
    const QPointer<LSTop10ViewController> self(this);
    // The page may be gone by the time the cart has answered, hence the check inside.
    reloadAfterFailure([self] {
        if (!self) return;
        self->getCare();
        self->getNeedData();
    });
}

// --- choosing a type ---

void LSTop10ViewController::showTypeRowFrom(qreal x) {
    m_navScrollV->scrollRectToVisible(QRectF(x, 0, m_navScrollV->width(), m_navScrollV->height()), true);
}

// Scrolls both rows but leaves the type alone; scrollViewDidEndScrollingAnimation changes it. For
// tag 3 on pages 375 wide, the pages go to 750 and the type row to 75 * (3 - 2) = 75, which keeps
// the previous button in view at the left.
void LSTop10ViewController::actionbtn(QPushButton* button) {
    const int tag = Tag::of(button);
    m_scrollV->setContentOffset(QPointF((tag - 1) * pageWidth(), 0), true);
    showTypeRowFrom(kButtonWidth * (tag - 2));
}

void LSTop10ViewController::scrollViewWillBeginDragging(ScrollView* scrollView) {
    // This page is also the delegate of the tables, whose own scrolling must not count as a change
    // of page.
    if (scrollView != m_scrollV) return;
    // Kept for scrollViewDidEndDecelerating, so that a drag that falls back to its own page does
    // not load the list again.
    m_startPointX = m_scrollV->contentOffset().x();
}

void LSTop10ViewController::scrollViewDidEndScrollingAnimation(ScrollView* scrollView) {
    if (scrollView != m_scrollV) return;
    const qreal x = m_scrollV->contentOffset().x();
    // A tap's scroll changes the type unless it came to the page already chosen, whichever page
    // the last drag began on.
    if (x == 0 || qRound(x / pageWidth()) != chosenPage()) changeView(x);
    // Gives the same place as actionbtn: at offset 750 on a view 375 wide, 750 * 75 / 375 - 75 =
    // 75.
    showTypeRowFrom(x * kButtonWidth / view()->width() - kButtonWidth);
}

void LSTop10ViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    if (scrollView != m_scrollV) return;
    const qreal x = m_scrollV->contentOffset().x();
    // The first page loads again even when the drag began there; other pages load when the offset
    // differs from where the drag began.
    if (x == 0 || x != m_startPointX) changeView(x);
    // After a drag the row stops 50 points further left than after a tap: offset 750 gives 150 -
    // 125 = 25.
    showTypeRowFrom(x * kButtonWidth / view()->width() - 125);
}

void LSTop10ViewController::changeView(qreal x) {
    // Turns the offset into a button tag, dropping the fraction: 750 / 375 + 1 = 3, while 749
    // still gives 2. An offset left of the first page gives less than 1 and is ignored.
    const int a = int(x / pageWidth() + 1);
    if (a < 1) return;
    // clearButton sends its request before m_tableView moves on, so the table noted there is the
    // one being left; listReply ends the header of the table that is current when the answer
    // arrives.
    if (QPushButton* button = typeButton(a)) clearButton(button);
    if (TableView* table = pageTable(a - 1)) m_tableView = table;
}

void LSTop10ViewController::clearButton(QPushButton* button) {
    for (QPushButton* each :
         m_navScrollV->contentView()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        showChosen(each, false);
    showChosen(button, true);
    m_chosenButton = button;
    if (m_lineView) {
        m_lineView->setParent(button);
        m_lineView->setGeometry(kButtonWidth / 2 - kLineWidth / 2, button->height() - 1, kLineWidth, 1);
        // Qt hides a widget when it gets a new parent, so the line has to be shown again after the
        // move.
        m_lineView->show();
    }
    const int tag = Tag::of(button);
    // "全部", and a type without a code, ask for every type.
    const QString code =
        Foundation::textOf(m_arT.value(tag - 1).toMap().value(QStringLiteral("productTypeCode")));
    // Entry tag - 1 of m_arT belongs to this button. An empty m_type makes getNeedData send "01".
    if (tag == 1 || code.isEmpty())
        m_type.reset();
    else
        m_type = code;
    getNeedData();
}

// --- the rows ---

TableViewCell* LSTop10ViewController::cellForRowAtIndexPath(TableView* tableView,
                                                            const IndexPath& indexPath) {
    TableViewCell* cell = shopCell(tableView, indexPath);
    // The cast skips the badge for a cell of another class.
    if (auto* row = qobject_cast<LSShopCell*>(cell)) showRank(row, indexPath.row);
    return cell;
}

std::optional<qreal> LSTop10ViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return LSShopCell::rowHeight();
}

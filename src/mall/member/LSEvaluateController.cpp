/*
 * Shows a product's reviews under three grade tabs and loads them page by page. loadView builds
 * the views, viewDidLoad connects the table and selects the good tab, and choosing a tab leads to
 * a request whose reply goes to handleReply or handleFailure. The rows and the footer mark are
 * kept per tab, under tags 1 to 3. The table callbacks read the rows of the selected tab, so
 * m_selectedBtn decides what the list shows.
 */
#include "LSEvaluateController.h"

#include "LSAllEvaluatesCell.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "ui/C_lableHight.h"
#include "ui/PopCancel.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr qreal kTabFontSize = 14;
constexpr double kUnderlineSlide = 0.25;
constexpr int kUnderlineBelowCentre = 19;
constexpr int kUnderlineHeight = 2;
const QColor kNormalTitle = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kSelectedTitle = QColor::fromRgbF(1.0f, 0.753f, 0.0f);
// The tab's entry of m_dicForFooterHidden: "Y" shows the list's footer, "N" hides it.
const QString kShowFooter = QStringLiteral("Y");
const QString kHideFooter = QStringLiteral("N");

// The checked state alone switches the title colour, so evalutationBtnClick has only to keep the
// right tab checked.
void styleGradeTab(QPushButton* button) {
    button->setFlat(true);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(Font::systemFontOfSize(kTabFontSize));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                                         "QPushButton:checked { color: %2; }")
                              .arg(kNormalTitle.name(), kSelectedTitle.name()));
}
} // namespace

LSEvaluateController* LSEvaluateController::initWithProductID(const QString& productID) {
    auto* page = new LSEvaluateController;
    page->m_productID = productID;
    return page;
}

LSEvaluateController::LSEvaluateController(QObject* parent)
    : LSBaseViewController(parent) {
    // Each tab starts with no rows and a visible footer, so the later lookups find an entry for
    // every tag.
    for (int tag = 1; tag <= 3; ++tag) {
        m_rows.insert(tag, {});
        m_dicForFooterHidden.insert(statusKey(tag), kShowFooter);
    }
}

LSEvaluateController::~LSEvaluateController() {
    // viewDidLoad gave the table this page as data source and delegate; both are cleared so that
    // the table cannot call a page that is being destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// The result is both the "appraisalStatus" sent to the server and the key of m_dicForFooterHidden.
// Any tag other than 1 and 2 gives "BAD".
QString LSEvaluateController::statusKey(int tag) {
    if (tag == 1) return QStringLiteral("GOOD");
    if (tag == 2) return QStringLiteral("MIDDLE");
    return QStringLiteral("BAD");
}

QString LSEvaluateController::tabTitle(int tag, qint64 count) {
    const QString name = tag == 1   ? QStringLiteral("好评")
                         : tag == 2 ? QStringLiteral("中评")
                                    : QStringLiteral("差评");
    // 999 is shown as "999" and 1000 as "999+", which bounds the title's width.
    const QString number = count >= 1000 ? QStringLiteral("999+") : QString::number(count);
    return QStringLiteral("%1(%2)").arg(name, number);
}

// The tab bar over the list: three equal tabs with dividers between them, a light grey border,
// and the orange underline under the chosen tab.
void LSEvaluateController::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_hearView = new QWidget(view);
    m_hearView->setObjectName(QStringLiteral("hearView"));
    m_hearView->setGeometry(0, 0, width, kHeaderHeight);
    const char* names[] = {"goodEvaluationBtn", "middleEvaluationBtn", "badEvaluationBtn"};
    for (int tag = 1; tag <= 3; ++tag) {
        auto* tab = new QPushButton(tabTitle(tag, 0), m_hearView);
        tab->setObjectName(QLatin1String(names[tag - 1]));
        styleGradeTab(tab);
        // Each width is the distance between two rounded edges, so no gap is left when the width
        // is not divisible by three: 320 gives edges 0, 106, 213 and 320.
        const int left = width * (tag - 1) / 3;
        tab->setGeometry(left, 0, width * tag / 3 - left, kHeaderHeight);
        // selectedTag reads this property back, so it must equal the tab's key in m_tabs and
        // m_rows.
        tab->setProperty("tag", tag);
        connect(tab, &QPushButton::clicked, this, [this, tab] { evalutationBtnClick(tab); });
        m_tabs.insert(tag, tab);
    }
    const auto divider = [this, width](int third) {
        auto* line = new QWidget(m_hearView);
        line->setGeometry(width * third / 3, 10, 1, kHeaderHeight - 20);
        Layer::of(line)->setBackgroundColor(QColor(221, 221, 221));
        return line;
    };
    m_divisionLabel1 = divider(1);
    m_divisionLabel2 = divider(2);
    m_scrollerLaber = new QLabel(m_hearView);
    m_scrollerLaber->setObjectName(QStringLiteral("scrollerLaber"));
    // Without this flag the label would not paint the palette's window colour, and the underline
    // would not be seen.
    m_scrollerLaber->setAutoFillBackground(true);
    QPalette palette = m_scrollerLaber->palette();
    palette.setColor(QPalette::Window, kSelectedTitle);
    m_scrollerLaber->setPalette(palette);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, kHeaderHeight, width, view->height() - kHeaderHeight);
    setView(view);
}

void LSEvaluateController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    m_isFirstSet = true;
    PopCancel::initPopToViewcontroller(this, false);
    setTitle(kTitle);
    Layer* header = Layer::of(m_hearView);
    header->setBorderWidth(0.5);
    header->setBorderColor(QColor(221, 221, 221));
    header->setBackgroundColor(Qt::white);
    m_tableView->registerCellFactory(LSAllEvaluatesCell::kIdentifier, [] { return new LSAllEvaluatesCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableFooterView(new QWidget);
    // Pulling the header loads the chosen tab from its start; the footer asks for the rows after
    // those already held.
    m_tableView->setRefreshHeader(new RefreshHeader([this] { requestDataFromNetIfGetNew(true); }));
    m_tableView->setRefreshFooter(new RefreshFooter([this] { requestDataFromNetIfGetNew(false); }));
    // The underline starts centred under the good tab, 19 points below its centre.
    if (m_isFirstSet) {
        const QRect good = m_tabs.value(1)->geometry();
        const int lineWidth = int(titleWidth(1));
        m_scrollerLaber->setGeometry(good.center().x() - lineWidth / 2,
                                     good.center().y() + kUnderlineBelowCentre - kUnderlineHeight / 2,
                                     lineWidth, kUnderlineHeight);
        m_isFirstSet = false;
    }
    // Starts the first load: no tab is selected yet, so the call runs through to the request. It
    // comes last because the reply needs the table and the underline set up.
    evalutationBtnClick(m_tabs.value(1));
}

QPushButton* LSEvaluateController::tabButton(int tag) const {
    return m_tabs.value(tag);
}

// Before a tab is chosen the good tab counts as selected.
int LSEvaluateController::selectedTag() const {
    return m_selectedBtn ? m_selectedBtn->property("tag").toInt() : 1;
}

// Measures the title as it stands, count included, and adds 5. The result changes whenever a reply
// brings new counts.
qreal LSEvaluateController::titleWidth(int tag) const {
    QPushButton* tab = m_tabs.value(tag);
    const QString title = tab ? tab->text() : QString();
    return C_lableHight::textWidthWithFont(Font::systemFontOfSize(kTabFontSize), title, QSizeF(1e6, 1e6)) + 5;
}

void LSEvaluateController::evalutationBtnClick(QPushButton* button) {
    if (!button) return;
    if (button == m_selectedBtn) {
        // Qt has already toggled the checkable button when clicked arrives, so a second click on
        // the chosen tab would leave it unchecked. Nothing is requested in this case.
        button->setChecked(true);
        return;
    }
    if (m_selectedBtn) m_selectedBtn->setChecked(false);
    button->setChecked(true);
    m_selectedBtn = button;
    const int tag = selectedTag();
    QRect line = m_scrollerLaber->geometry();
    line.setWidth(int(titleWidth(tag)));
    // The new width is applied at once, so the animation only has to slide the line sideways. The
    // left edge is worked out after the width because centring depends on it.
    m_scrollerLaber->setGeometry(line);
    line.moveLeft(button->geometry().center().x() - line.width() / 2);
    Animation::animate(kUnderlineSlide, {Animation::frame(m_scrollerLaber, line)});
    // An empty tab loads from the start. A tab that already has rows asks for the page after them:
    // with 20 rows held the request starts at 20.
    requestDataFromNetIfGetNew(m_rows.value(tag).isEmpty());
}

void LSEvaluateController::requestDataFromNetIfGetNew(bool fresh) {
    // The tag is fixed when the request is made and captured by the callback, so the rows go to
    // the tab they were asked for even if another is chosen meanwhile.
    const int tag = selectedTag();
    const int start = fresh ? 0 : int(m_rows.value(tag).size());
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    // The page can be destroyed while the request runs; the guarded pointer is then null and the
    // callback leaves before touching any member.
    const QPointer<LSEvaluateController> self(this);
    const QVariantMap body{{QStringLiteral("productId"), m_productID},
                           {QStringLiteral("appraisalStatus"), statusKey(tag)},
                           {QStringLiteral("start"), start},
                           {QStringLiteral("count"), kCount}};
    HttpTask* request =
        client->POST(kPath, body, [self, tag, fresh](const QVariant& reply, const HttpError& error) {
            if (!self) {
                ProgressHUD::dismiss(self);
                return;
            }
            if (error.isError())
                self->handleFailure(fresh);
            else
                self->handleReply(reply, tag, fresh);
            // Comes after handleReply, which may just have changed the tab's footer mark. This and
            // endRefreshing run after failures too, so the refresh views do not stay busy.
            self->setfooerRefresh(tag);
            self->endRefreshing();
        });
    ProgressHUD::showWaitFor({request}, kBusy);
}

void LSEvaluateController::handleReply(const QVariant& reply, int tag, bool fresh) {
    const QVariantMap envelope = reply.toMap();
    // The request worked but the server reports a failure. A first page shows the message below
    // the tab bar, a further page only the server's text; the rows are left as they were in both
    // cases.
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        if (fresh) {
            ProgressHUD::dismiss(this);
            showFailure(kHeaderHeight, kBadData);
        } else {
            ProgressHUD::showError(Foundation::describe(envelope.value(QStringLiteral("statusMsg"))));
        }
        return;
    }
    ProgressHUD::dismiss(this);
    const QVariantMap data = envelope.value(ReplyEnvelope::Data).toMap();
    // The order must match tags 1 to 3, since tag - 1 is the index. The middle count is sent as
    // "middleNum", although the status asked for is "MIDDLE".
    const qint64 counts[] = {Values::integer(data, "GOOD"), Values::integer(data, "middleNum"),
                             Values::integer(data, "BAD")};
    for (int each = 1; each <= 3; ++each)
        m_tabs.value(each)->setText(tabTitle(each, counts[each - 1]));
    // The counts may have changed the title's width, so the underline is fitted again.
    setframeForscorllerLabel();
    const QVariantList content = Values::list(data.value(QStringLiteral("page")).toMap(), "content");
    QVariantList& rows = m_rows[tag];
    // The old rows are dropped only here, after a good reply, so a refresh that fails keeps them.
    if (fresh) {
        rows.clear();
        m_dicForFooterHidden.insert(statusKey(tag), kShowFooter);
    } else {
        // A further page with at least kCount rows suggests that more follow and keeps the footer;
        // one row fewer hides it. When the total is an exact multiple of kCount, one more request
        // brings an empty page and hides it then.
        m_dicForFooterHidden.insert(statusKey(tag), content.size() > kCount - 1 ? kShowFooter : kHideFooter);
    }
    rows.append(content);
    // Only an empty first page counts as no data, and the notice leaves the tab bar free so that
    // another grade can be chosen. Otherwise a notice left from an earlier load is hidden.
    if (fresh && rows.isEmpty()) {
        showFailure(kHeaderHeight, kNoData);
    } else if (LoadFailView* failure = loadFaildView()) {
        failure->hide();
    }
    m_tableView->reloadData();
}

// A failed first load says so over the whole page; a failed further page only says so briefly
// and keeps the rows it had (the list is not complete, the network failed).
void LSEvaluateController::handleFailure(bool fresh) {
    if (!fresh) {
        ProgressHUD::showError(kNetworkTip);
        return;
    }
    ProgressHUD::dismiss(this);
    showFailure(0, kNetworkTip);
}

// y is where the notice starts: 0 covers the tab bar as well, kHeaderHeight leaves it in reach.
void LSEvaluateController::showFailure(double y, const QString& tip) {
    addloadfaildViewWithYPoint(y, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 0, tip);
}

// Fits the underline to the chosen tab at once, without the slide a click makes.
void LSEvaluateController::setframeForscorllerLabel() {
    if (!m_selectedBtn) return;
    QRect line = m_scrollerLaber->geometry();
    line.setWidth(int(titleWidth(selectedTag())));
    line.moveLeft(m_selectedBtn->geometry().center().x() - line.width() / 2);
    m_scrollerLaber->setGeometry(line);
}

void LSEvaluateController::setfooerRefresh(int tag) {
    if (RefreshFooter* footer = m_tableView->refreshFooter())
        footer->setVisible(m_dicForFooterHidden.value(statusKey(tag)) == kShowFooter);
}

// The request does not record which view started it, so both are told to stop.
void LSEvaluateController::endRefreshing() {
    if (RefreshHeader* header = m_tableView->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_tableView->refreshFooter()) footer->endRefreshing();
}

// Loads the chosen tab from its first row again, whichever button is passed.
void LSEvaluateController::reloadData(QAbstractButton*) {
    requestDataFromNetIfGetNew(true);
}

int LSEvaluateController::numberOfRowsInSection(TableView*, int) {
    return int(m_rows.value(selectedTag()).size());
}

TableViewCell* LSEvaluateController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell = static_cast<LSAllEvaluatesCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSAllEvaluatesCell::kIdentifier, indexPath));
    // QList::value gives an empty value for a row outside the list, so such a row is filled from
    // an empty review. heightForRowAtIndexPath reads the same entry in the same way, which keeps
    // height and content in step.
    cell->setContentDict(m_rows.value(selectedTag()).value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> LSEvaluateController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return LSAllEvaluatesCell::rowHeightWithContentDict(
        m_rows.value(selectedTag()).value(indexPath.row).toMap());
}

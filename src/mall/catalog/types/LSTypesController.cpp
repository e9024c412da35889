/*
 * Runs a three-level category chooser in which one controller serves three tables, each backed by
 * its own row list. A tap marks the row in didSelectRowAtIndexPath() and, unless it opens the
 * product list directly, goes to getDatasWithTable(), whose reply comes back through applyReply().
 * That lets showNextTableView() slide a panel in or open the product list, then fills the rows.
 * The Level found from the table ties table, rows and request counter together, and the shared
 * LSRequestObj carries the chosen type. A panel must be made before its level is loaded.
 */
#include "LSTypesController.h"

#include "LSSecTypeCell.h"
#include "LSThirdTypeCell.h"
#include "LSTypeCell.h"
#include "mall/catalog/product/MallSearchBox.h"
#include "mall/catalog/product/ProductListLink.h"
#include "mall/member/MallPageSupport.h"
#include "net/FailedRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "shell/LSClassIfication.h"
#include "shell/LSRequestObj.h"
#include "ui/PopCancel.h"
#include "ui/StatusMessage.h"

#include <cmath>

namespace {
const QString kSelected = QStringLiteral("isSelected");
const QString kTypeName = QStringLiteral("productTypeName");
const QString kCode = QStringLiteral("productTypeCode");
const QColor kShadow(236, 236, 236);

// With radius 0 and opacity 1 the shadow is a hard edge, not a blur: the offset (-1, 0) used for
// the panels shows as a one-point line along their left side.
void setShadow(QWidget* widget, QPointF offset) {
    Layer* layer = Layer::of(widget);
    layer->setShadowColor(kShadow);
    layer->setShadowOffset(offset);
    layer->setShadowOpacity(1);
    layer->setShadowRadius(0);
}

// Ties an identifier to one cell class. The static_casts in cellForRowAtIndexPath() rely on this
// pairing, so an identifier registered with another class would make them invalid.
template <class Cell> void registerNib(TableView* table, const QString& identifier) {
    table->registerCellFactory(identifier, [] {
        return static_cast<TableViewCell*>(Nib::load<Cell>(QLatin1String(Cell::kNibName)));
    });
}

QString rowText(const QVariant& row, const QString& key) {
    return Foundation::textOf(row.toMap().value(key));
}

// A touch usually lands on a label deep inside a cell, so the search climbs the parents until it
// meets a table. A null widget gives false.
bool isWithinTable(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<TableView*>(w)) return true;
    return false;
}
} // namespace

LSTypesController::LSTypesController(QObject* parent)
    : LSBaseViewController(parent) {}

// The tables were given this object as data source and delegate, so both are cleared before it
// goes. The second and third tables exist only after a first choice in the level above, hence the
// null check.
LSTypesController::~LSTypesController() {
    for (TableView* table : {m_firstTableView.data(), m_secTableView.data(), m_thirdTableView.data()}) {
        if (!table) continue;
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// The interface file's layout: the first table fills the page.
void LSTypesController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_firstTableView = new TableView(view);
    m_firstTableView->setObjectName(QStringLiteral("firstTableView"));
    m_firstTableView->setGeometry(0, 0, view->width(), view->height());
    setView(view);
}

void LSTypesController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    initViews();
    showTypeBtn();
}

// The page stands under an opaque bar with a dark status bar, whatever look the page below left.
void LSTypesController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

// Needs the view and first table from loadView(). The row lists are emptied and the gesture is set
// up before the first level is requested; that request passes no parent row, so the first level
// gets no "全部" row.
void LSTypesController::initViews() {
    LSRequestObj::defaultHelper()->setActivitiesId(QString());
    m_firstDatas.clear();
    m_secDatas.clear();
    m_thirdDatas.clear();
    setTitle(QStringLiteral("选择类别"));
    m_pan = new PanGestureRecognizer(view(), [this](GestureRecognizer* recognizer) {
        scrollToFirst(static_cast<PanGestureRecognizer*>(recognizer));
    });
    // Only notes where the touch began, for shouldBegin to read later; no touch is turned away
    // here.
    m_pan->shouldReceiveTouch = [this](QWidget* touched, QPointF) {
        m_panStartedInTable = isWithinTable(touched);
        return true;
    };
    // The tables' own drags stay theirs: a drag that begins on a table and runs more up or down
    // than sideways scrolls it and leaves the panel alone.
    m_pan->shouldBegin = [this](GestureRecognizer* recognizer) {
        // From a table, a movement of (10, -30) is refused because 10 < 30, while (30, 10) or an
        // exact diagonal begins the drag. Outside the tables the direction doesn't matter.
        const QPointF moved = static_cast<PanGestureRecognizer*>(recognizer)->translationInView(view());
        return !m_panStartedInTable || qAbs(moved.x()) >= qAbs(moved.y());
    };
    m_pan->shouldRecognizeSimultaneously = [](GestureRecognizer* other) {
        return !qobject_cast<TableView*>(other->view());
    };
    PopCancel::initPopToViewcontroller(this, false);
    Animation::setBackgroundColor(view(), QColor::fromRgbF(0.973, 0.973, 0.973));
    registerNib<LSTypeCell>(m_firstTableView, LSTypeCell::kIdentifier);
    m_firstTableView->setDataSource(this);
    m_firstTableView->setDelegate(this);
    getDatasWithTable(m_firstTableView, &m_firstDatas, kFirstLevelCode, std::nullopt);
}

void LSTypesController::showTypeBtn() {
    navigationItem()->setTitleView(MallSearchBox::make(this));
}

// --- the panels ---

void LSTypesController::makeSecondPanel() {
    // Built once, on the first first-level choice, and reused afterwards. It starts parked at 325
    // and is slid in by showNextTableView() when a reply calls for it. On a page 320 wide it is
    // 320 - 66 = 254 wide, so its right edge meets the page's when open.
    if (m_subView) return;
    m_subView = new QWidget(view());
    m_subView->setObjectName(QStringLiteral("subView"));
    m_subView->setGeometry(kParkedX, 0, view()->width() - kSecondOpenX, m_firstTableView->height());
    setShadow(m_subView, QPointF(-1, 0));
    m_secTableView = new TableView(TableView::Style::Plain, m_subView);
    m_secTableView->setObjectName(QStringLiteral("secTableView"));
    m_secTableView->setGeometry(0, 0, m_subView->width(), m_subView->height());
    m_secTableView->setBackgroundColor(Qt::white);
    registerNib<LSSecTypeCell>(m_secTableView, LSSecTypeCell::kIdentifier);
    m_secTableView->setDataSource(this);
    m_secTableView->setDelegate(this);
    // A child added to a parent that is already visible stays hidden in Qt until it is shown
    // explicitly.
    m_subView->show();
}

void LSTypesController::makeThirdPanel() {
    if (m_subView2) return;
    // The second panel is the parent, so it must exist first, and this panel travels with it when
    // it is dragged or parked. Its x counts from the second panel's edge: open at 121, it stands
    // at 66 + 121 = 187 on the page.
    m_subView2 = new QWidget(m_subView);
    m_subView2->setObjectName(QStringLiteral("subView2"));
    // Unlike the second panel, this one is created at its open position, so the slide in
    // showNextTableView() applies only after parkThirdPanel() has moved it away.
    m_subView2->setGeometry(kThirdOpenX, 0, m_subView->width() - kThirdOpenX, m_firstTableView->height());
    setShadow(m_subView2, QPointF(-1, 0));
    m_thirdTableView = new TableView(TableView::Style::Plain, m_subView2);
    m_thirdTableView->setObjectName(QStringLiteral("thirdTableView"));
    m_thirdTableView->setGeometry(0, 0, m_subView2->width(), m_subView2->height());
    m_thirdTableView->setBackgroundColor(Qt::white);
    setShadow(m_thirdTableView, QPointF(-0.5, 0));
    registerNib<LSThirdTypeCell>(m_thirdTableView, LSThirdTypeCell::kIdentifier);
    m_thirdTableView->setDataSource(this);
    m_thirdTableView->setDelegate(this);
    m_subView2->show();
}

void LSTypesController::parkThirdPanel() {
    // Moves at once, without animation, and leaves the third level's rows as they are. Does
    // nothing before the panel is first made.
    if (m_subView2)
        m_subView2->setGeometry(kParkedX, m_subView2->y(), m_subView->width() - kThirdOpenX,
                                m_subView2->height());
}

// --- loading a level ---

LSTypesController::Level LSTypesController::levelOf(const TableView* table) const {
    // Before the panels are made their table pointers are null, and without the null test a null
    // table would match the second level. Any table that isn't the second or third counts as the
    // first level.
    if (table && table == m_secTableView) return Second;
    if (table && table == m_thirdTableView) return Third;
    return First;
}

QVariantList& LSTypesController::rowsOf(Level level) {
    return level == First ? m_firstDatas : level == Second ? m_secDatas : m_thirdDatas;
}

TableView* LSTypesController::tableOf(Level level) const {
    return level == First ? m_firstTableView : level == Second ? m_secTableView : m_thirdTableView;
}

// Empties the level and requests it anew. The reply is written to rowsOf(level), not through
// intoArray, so the caller must pass the list that belongs to the table. WithTypeDic is the chosen
// row above, kept for the "全部" row.
void LSTypesController::getDatasWithTable(TableView* table, QVariantList* intoArray,
                                          const QString& orPushToList,
                                          const std::optional<QVariantMap>& WithTypeDic) {
    const Level level = levelOf(table);
    // The dropped rows leave the screen at once, so no touch reaches a row that is gone.
    if (!intoArray->isEmpty()) intoArray->clear();
    table->reloadData();
    // A reply to an earlier request for this level is dropped when it comes.
    const LatestRequest::Ticket ticket = m_loads[level].next();
    // The ticket is taken before this check, so even an attempt without a network makes earlier
    // replies for the level outdated; they can't fill the list that was just emptied.
    if (!LSRequestObj::defaultHelper()->IsEnableIntent()) {
        LSRequestObj::showAlertViewWith(QString::fromUtf8(LSRequestObj::kNoNetworkText));
        return;
    }
    const QPointer<LSTypesController> self(this);
    LSClassIfication::getAllActivityWithTypeId(
        orPushToList, [self, level, ticket, code = orPushToList,
                       parent = WithTypeDic](const QVariant& reply, const FailedRequest& failure) {
            // The guarded pointer covers a page destroyed while the request was running, and the
            // ticket covers a newer choice. The level, code and parent row were captured by value
            // and so still describe the choice that asked.
            if (self && self->m_loads[level].isNewest(ticket))
                self->applyReply(level, code, parent, reply, failure);
        });
    ProgressHUD::showClosable(MallPageSupport::kBusy);
}

void LSTypesController::retire(Level level) {
    m_loads[level].dropAll();
}

void LSTypesController::applyReply(Level level, const QString& code,
                                   const std::optional<QVariantMap>& parentRow, const QVariant& reply,
                                   const FailedRequest& failure) {
    if (failure.isFailure()) {
        // A cancelled request ends without a message; any other failure shows the network error.
        // Either way the rows stay empty and no panel moves.
        if (!failure.error.isCancelled())
            ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        // A refusal ends the wait with its reason instead of leaving the indicator up.
        const QString message = ReplyEnvelope::message(reply);
        ProgressHUD::showError(message.isEmpty() ? MallPageSupport::kDataError : message,
                               MallPageSupport::kErrorSeconds);
        return;
    }
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    const QVariant typeList = data.toMap().value(QStringLiteral("typeList"));
    if (!MallPageSupport::isMap(data) || !MallPageSupport::isList(typeList)) {
        StatusMessage::show(MallPageSupport::kUpdating);
        return;
    }
    ProgressHUD::dismiss(this);
    TableView* table = tableOf(level);
    // Panels are decided first, from the server's records alone. The "全部" row added below must not
    // count, or a category without sub-categories would look as if it had some.
    showNextTableView(table, LSProductCratroyType::arrayFromTypeList(typeList.toList()), code);
    QVariantList& rows = rowsOf(level);
    // Appending relies on getDatasWithTable() having emptied the list; otherwise the old rows
    // would remain above the new ones.
    for (const QVariant& entry : typeList.toList()) {
        QVariantMap row = entry.toMap();
        row.insert(kSelected, QStringLiteral("0"));
        rows.append(row);
    }
    // The "全部" row is a copy of the parent row with a new name, so it keeps the parent's
    // productTypeCode and choosing it means the whole parent category. Three records under a
    // parent become four rows, with the first record at index 1; the r != 0 tests in
    // didSelectRowAtIndexPath() depend on this.
    if (level != First && parentRow) {
        QVariantMap all = *parentRow;
        all.insert(kTypeName, kAllName);
        all.insert(kSelected, QStringLiteral("0"));
        rows.prepend(all);
    }
    table->reloadData();
}

void LSTypesController::showNextTableView(TableView* table,
                                          const std::optional<QList<LSProductCratroyType>>& WithArr,
                                          const QString& AndTypeCode) {
    // No list at all, as passed for a second-level "全部" row, counts the same as an empty one: with
    // a code, it leads to the product list. For the first level nothing below applies.
    const bool hasRecords = WithArr && !WithArr->isEmpty();
    const Level level = levelOf(table);
    if (level == Second && m_subView) {
        if (hasRecords || AndTypeCode.isEmpty()) {
            // Only a parked panel slides in; one already open, or left between by a drag, keeps
            // its place.
            if (m_subView->x() >= kParkedX) {
                const QRect open(kSecondOpenX, m_subView->y(), m_subView->width(), m_subView->height());
                Animation::animate(kSecondSlideSeconds, {Animation::frame(m_subView, open)}, {},
                                   {.context = this});
            }
            parkThirdPanel();
            m_secTableView->reloadData();
        } else {
            // The type goes into the shared state before the product list is opened, and the panel
            // is then parked without animation.
            LSRequestObj::defaultHelper()->setProductType(AndTypeCode);
            pushToShopList();
            m_subView->move(kParkedX, m_subView->y());
        }
    } else if (level == Third && m_subView2) {
        if (hasRecords) {
            // x is measured inside the second panel, which is 254 wide on a 320 page, so 325 lies
            // well beyond its right edge.
            if (m_subView2->x() >= kParkedX) {
                const QRect open(kThirdOpenX, m_subView2->y(), m_subView->width() - kThirdOpenX,
                                 m_subView2->height());
                Animation::animate(kThirdSlideSeconds, {Animation::frame(m_subView2, open)}, {},
                                   {.context = this});
            }
        } else if (!AndTypeCode.isEmpty()) {
            LSRequestObj::defaultHelper()->setProductType(AndTypeCode);
            pushToShopList();
            parkThirdPanel();
        }
    }
}

void LSTypesController::pushToShopList() {
    ProductListLink::push(this);
}

// --- the tables ---

int LSTypesController::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(section);
    return int(rowsOf(levelOf(tableView)).size());
}

TableViewCell* LSTypesController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const Level level = levelOf(tableView);
    // value() yields an invalid variant for an index out of range, so the cell is then given an
    // empty map.
    const QVariantMap row = rowsOf(level).value(indexPath.row).toMap();
    if (level == First) {
        auto* cell = static_cast<LSTypeCell*>(
            tableView->dequeueReusableCellWithIdentifier(LSTypeCell::kIdentifier, indexPath));
        cell->showType(row);
        return cell;
    }
    if (level == Second) {
        auto* cell = static_cast<LSSecTypeCell*>(
            tableView->dequeueReusableCellWithIdentifier(LSSecTypeCell::kIdentifier, indexPath));
        cell->showType(row);
        return cell;
    }
    auto* cell = static_cast<LSThirdTypeCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSThirdTypeCell::kIdentifier, indexPath));
    cell->showType(row);
    return cell;
}

std::optional<qreal> LSTypesController::heightForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    Q_UNUSED(indexPath);
    return levelOf(tableView) == First ? LSTypeCell::kHeight : LSSecTypeCell::kHeight;
}

// Rewrites the flag on every row, so a valid index leaves exactly one row at "1": choosing 2 of 4
// gives 0, 0, 1, 0. Each map is copied out, changed and stored back, because the list holds its
// entries as variants.
void LSTypesController::choose(QVariantList& rows, int row) {
    for (int i = 0; i < rows.size(); ++i) {
        QVariantMap entry = rows.at(i).toMap();
        entry.insert(kSelected, i == row ? QStringLiteral("1") : QStringLiteral("0"));
        rows[i] = entry;
    }
}

// The name of the first chosen row of a level, or nothing when none is chosen.
QString LSTypesController::chosenName(const QVariantList& rows) const {
    for (const QVariant& row : rows)
        if (rowText(row, kSelected) == QLatin1String("1")) return rowText(row, kTypeName);
    return QString();
}

void LSTypesController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const Level level = levelOf(tableView);
    const int r = indexPath.row;
    QVariantList& rows = rowsOf(level);
    if (r < 0 || r >= rows.size()) return;
    choose(rows, r);
    const QVariantMap row = rows.at(r).toMap();
    LSRequestObj* state = LSRequestObj::defaultHelper();
    if (level == First) {
        // A third level asked for under the former choice no longer belongs to the page.
        retire(Third);
        // Must come before the load: it creates m_secTableView, and a null table would be taken
        // for the first level.
        makeSecondPanel();
        state->setProductTypeName(rowText(row, kTypeName));
        getDatasWithTable(m_secTableView, &m_secDatas, rowText(row, kCode), row);
        return;
    }
    if (level == Second) {
        makeThirdPanel();
        // The marker follows the chosen row.
        m_secTableView->reloadData();
        if (r != 0) {
            state->setProductTypeName(rowText(row, kTypeName));
            getDatasWithTable(m_thirdTableView, &m_thirdDatas, rowText(row, kCode), row);
        } else {
            // The list opens here: a third level still on its way must not open another one.
            retire(Third);
            // Row 0 is named "全部", so the name for the product list comes from the chosen row a
            // level up, while the code can be read from row 0 itself. A null name means nothing is
            // chosen there, and the stored name stays.
            const QString first = chosenName(m_firstDatas);
            if (!first.isNull()) state->setProductTypeName(first);
            showNextTableView(m_thirdTableView, std::nullopt, rowText(row, kCode));
        }
        return;
    }
    // The cast gives null when the table has no such cell for the row, and the colouring is then
    // skipped.
    if (auto* cell = qobject_cast<LSThirdTypeCell*>(tableView->cellForRowAtIndexPath(indexPath)))
        cell->setNameColour(LSThirdTypeCell::kChosenColour);
    // Same rule as a level above: "全部" takes the name of the chosen second-level row, any other
    // row its own.
    if (r != 0) {
        state->setProductTypeName(rowText(row, kTypeName));
    } else {
        const QString second = chosenName(m_secDatas);
        if (!second.isNull()) state->setProductTypeName(second);
    }
    state->setProductType(rowText(row, kCode));
    pushToShopList();
    m_thirdTableView->reloadData();
}

// --- dragging the second panel ---

void LSTypesController::scrollToFirst(PanGestureRecognizer* pan) {
    // Before the first choice there is no panel to drag. Later the gesture works anywhere on the
    // page, so a parked panel can be pulled back in too.
    if (!m_subView) return;
    const qreal w = m_subView->width();
    if (!m_dragging) {
        m_dragCentreX = m_subView->x() + w / 2;
        m_dragging = true;
    }
    const qreal t = pan->translationInView(view()).x();
    // Movement to the left is ignored once the panel's edge is at 63 or less. The translation
    // isn't reset in that case, so a finger that went 20 too far must come back those 20 before
    // the panel moves right.
    if (!(t < 0 && m_dragCentreX - w / 2 <= kLeftStopX)) {
        const qreal centreY = m_subView->y() + m_subView->height() / 2.0;
        const qreal d = std::trunc(centreY - w);
        // The panel follows at no more than two thirds of the finger's speed. With a width of 254
        // and a height of 504, d is 252 - 254 = -2 and the factor (1 - 2 / 508) / 1.5, about
        // 0.664: 30 points of finger move it about 20.
        const qreal factor = (1 - std::abs(d) / (2 * w)) / 1.5;
        m_dragCentreX += t * factor;
        m_subView->move(qRound(m_dragCentreX - w / 2), m_subView->y());
        // Resetting the translation makes the next call report only new movement; otherwise the
        // same distance would be added again.
        pan->setTranslation(QPointF(0, 0), m_subView);
    }
    if (pan->state() == GestureRecognizer::Ended || pan->state() == GestureRecognizer::Cancelled) panelSnap();
}

void LSTypesController::panelSnap() {
    m_dragging = false;
    const qreal w = m_subView->width();
    const qreal openCentre = view()->width() - w / 2;
    // On a 320 page the open centre is 320 - 127 = 193, so a centre of 253 or more, a left edge of
    // 126 or more, parks the panel and anything less opens it. The unrounded centre is compared,
    // not the widget's whole-number position.
    const int x = m_dragCentreX >= openCentre + kSnapDistance ? kParkedX : kSecondOpenX;
    const QRect end(x, m_subView->y(), view()->width() - kSecondOpenX, m_firstTableView->height());
    Animation::animate(kSecondSlideSeconds, {Animation::frame(m_subView, end)}, {}, {.context = this});
}

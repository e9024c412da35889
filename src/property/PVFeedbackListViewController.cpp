/*
 * Lists the user's feedback messages and deletes them one at a time. loadData and readAgain both
 * fetch the list and end in showList, which stores it in m_mData, the source of the table's rows;
 * they differ in that loadData reports failures on the page, while readAgain reports to the gate.
 * A deletion must first pass m_gate, and if its outcome stays unknown its id waits in
 * m_unknownDeletion until a successful read settles it. Reply handlers hold the page through a
 * QPointer, because a reply can arrive after the page has been destroyed.
 */
#include "PVFeedbackListViewController.h"

#include "FeedbackListCell.h"
#include "PVFeedbackDetailViewController.h"
#include "PVUnreadService.h"
#include "PropertyLook.h"
#include "PropertyScenes.h"
#include "WebPageSupport.h"
#include "account/AccountReply.h"
#include "net/ReplyEnvelope.h"
#include "net/RequestOutcome.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "shell/BasePageSupport.h"
#include "ui/RequestIndicator.h"

#include <QPushButton>
#include <algorithm>

namespace {
const QString kEmptyTip = QStringLiteral("亲，还没有你要的数据哦");
const QColor kAddTitleColour = QColor::fromRgb(48, 32, 28);
constexpr qreal kFeedbackRowHeight = 61;
constexpr qreal kNarrowScreen = 375;
} // namespace

PVFeedbackListViewController::PVFeedbackListViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVFeedbackListViewController::~PVFeedbackListViewController() {
    // The pointer is null when the table was destroyed first. Otherwise the table is detached
    // here, since it would go on calling a data source and delegate that no longer exist.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void PVFeedbackListViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(view->rect());
    m_mTableView->setBackgroundColor(PropertyLook::stripColor());
    // This factory provides the cells when there is none to reuse, which cellForRowAtIndexPath
    // relies on.
    m_mTableView->registerCellFactory(FeedbackListCell::kIdentifier, [] { return new FeedbackListCell; });
    setView(view);
}

void PVFeedbackListViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    auto* addButton = new QPushButton(QStringLiteral("添加"));
    addButton->setObjectName(QStringLiteral("addFeedbackBtn"));
    addButton->setFixedSize(60, 60);
    addButton->setFlat(true);
    addButton->setFocusPolicy(Qt::NoFocus);
    addButton->setFont(Font::systemFontOfSize(13));
    PropertyLook::setTextColor(addButton, kAddTitleColour);
    addButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(addButton, &QPushButton::clicked, this, [this, addButton] { tooFeedbackAddVC(addButton); });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(addButton, this));

    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    auto* footer = new QWidget;
    footer->resize(Screen::width(), 1);
    m_mTableView->setTableFooterView(footer);
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // The gate calls readAgain when it needs the list read, and learns the result through settled.
    // It is made before the first load, so it exists before there is a row to delete:
    // deleteFeedbackWithId uses m_gate without a null check.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); },
        WebPageSupport::kNetworkTip);
    loadData();
}

void PVFeedbackListViewController::loadData() {
    // The handler captures this guarded pointer instead of the page itself, so the counters can be
    // updated without a page and handleList runs only if there still is one.
    const QPointer<PVFeedbackListViewController> self(this);
    RequestIndicator::show(UserAPI::getFeedbackListWithUserId(
        UserAPI::getUserId(), [self](const QVariant& reply, const HttpError& error) {
            // The counters are the app's: they follow every successful reply,
            // also one that comes after the page has gone.
            if (!error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
                PVUnreadService::listLoaded(PVUnreadService::Feedback);
            if (self) self->handleList(reply, error);
        }));
}

void PVFeedbackListViewController::handleList(const QVariant& reply, const HttpError& error) {
    ProgressHUD::dismiss(this);
    // A transport error is tested before the envelope, because the reply's code means something
    // only when a reply has arrived.
    if (error) {
        showFailure(1, WebPageSupport::kNetworkTip);
        return;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        showFailure(0, QStringLiteral("数据异常"));
        return;
    }
    showList(Values::list(reply.toMap(), ReplyEnvelope::Result));
}

void PVFeedbackListViewController::showList(const QVariantList& list) {
    if (list.isEmpty()) {
        showFailure(0, kEmptyTip);
        return;
    }
    // The failure view may be left over from an earlier load, and would otherwise stay in front of
    // the new rows.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    // Stored before the reload, because the table asks numberOfRowsInSection and
    // cellForRowAtIndexPath, which answer from m_mData.
    m_mData = list;
    m_mTableView->reloadData();
}

// Fetches the list for the gate and settles a deletion in doubt. A failed read shows nothing on
// the page: the rows stay, the id stays in doubt, and settled(false) tells the gate. A successful
// read clears the doubt, reports to the gate and then shows the new list.
void PVFeedbackListViewController::readAgain(ActGate::Settled settled) {
    const QPointer<PVFeedbackListViewController> self(this);
    UserAPI::getFeedbackListWithUserId(
        UserAPI::getUserId(), [self, settled](const QVariant& reply, const HttpError& error) {
            const bool read = !error && ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
            if (read) PVUnreadService::listLoaded(PVUnreadService::Feedback);
            if (!self) return;
            // A successful read takes the id out of m_unknownDeletion, a failed one only copies
            // it, so a later read can still decide. This happens before settled is called, so a
            // deletion that settled might let through starts with no old id left behind.
            const std::optional<QVariant> deleted =
                read ? std::exchange(self->m_unknownDeletion, std::nullopt) : self->m_unknownDeletion;
            settled(read);
            if (!read) return;
            const QVariantList list = Values::list(reply.toMap(), ReplyEnvelope::Result);
            // A message in doubt that the server no longer lists was deleted.
            const bool gone =
                deleted && std::none_of(list.cbegin(), list.cend(), [&deleted](const QVariant& row) {
                    return Values::textOrEmpty(row.toMap().value(QStringLiteral("id"))) ==
                           Values::textOrEmpty(*deleted);
                });
            if (gone) ProgressHUD::showSuccess(QStringLiteral("删除成功"));
            self->showList(list);
        });
}

// Callers pass status 1 for a transport error and 0 for a reply that is refused or holds no rows.
// The view starts at y 0 and covers the full width and the height below the navigation bar.
void PVFeedbackListViewController::showFailure(int status, const QString& tip) {
    addloadfaildViewWithYPoint(0, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status,
                               tip, BasePageSupport::kDefaultReloadTitle);
}

void PVFeedbackListViewController::reloadData(QAbstractButton*) {
    loadData();
}

void PVFeedbackListViewController::tooFeedbackAddVC(QAbstractButton*) {
    if (ViewController* form = Storyboard::instantiate(PropertyScenes::kFeedback))
        navigationController()->pushViewController(form, true);
}

// Asks the server to delete first and removes the row only after a Success reply, so a refusal or
// an error leaves the table as it was. The messages are shown even when the page has gone; changes
// to the rows need the page.
void PVFeedbackListViewController::deleteFeedbackWithId(const QVariant& feedbackId,
                                                        const IndexPath& indexPath) {
    // After a deletion whose outcome is unknown, the tap waits for the list read again.
    if (!m_gate->begin()) return;
    const QPointer<PVFeedbackListViewController> self(this);
    // The record, not its row number, says what leaves the list: a reload may come between.
    const QVariant record = m_mData.value(indexPath.row);
    RequestIndicator::show(UserAPI::deleteFeedbackWithId(
        feedbackId, AccountReply::endingAct(
                        m_gate, [self, record, feedbackId](const QVariant& reply, const HttpError& error) {
                            // Whether the message was deleted is not known: the list read again tells.
                            if (self)
                                self->m_unknownDeletion =
                                    RequestOutcome::unknown(error) ? std::optional(feedbackId) : std::nullopt;
                            // An unknown outcome ends here as well: the user sees the error now,
                            // and the id stored above lets readAgain find out later what happened.
                            if (error) {
                                ProgressHUD::showError(UserAPI::processErrorMessage(error));
                                return;
                            }
                            if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                                ProgressHUD::showError(QStringLiteral("删除失败"));
                                return;
                            }
                            ProgressHUD::showSuccess(QStringLiteral("删除成功"));
                            if (!self) return;
                            // Looked up afresh by value: if the record was in row 3 and a reload
                            // put a new message on top, this gives 4. It is -1 when a reload has
                            // already dropped the record, and then there is no row to remove.
                            const qsizetype row = self->m_mData.indexOf(record);
                            if (row < 0) return;
                            // The data goes first, so that numberOfRowsInSection already gives the
                            // smaller count when the table removes its row.
                            self->m_mData.removeAt(row);
                            self->m_mTableView->deleteRowsAtIndexPaths({IndexPath::forRow(int(row), 0)},
                                                                       TableView::RowAnimation::None);
                            if (self->m_mData.isEmpty()) self->showFailure(0, kEmptyTip);
                        })));
}

int PVFeedbackListViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVFeedbackListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    // The cast relies on loadView registering a factory for this identifier that makes
    // FeedbackListCell objects.
    auto* cell = static_cast<FeedbackListCell*>(
        tableView->dequeueReusableCellWithIdentifier(FeedbackListCell::kIdentifier, indexPath));
    cell->setRecord(m_mData.value(indexPath.row).toMap());
    return cell;
}

bool PVFeedbackListViewController::canEditRowAtIndexPath(TableView*, const IndexPath&) {
    return true;
}

void PVFeedbackListViewController::commitEditingStyle(TableView*, TableViewCell::EditingStyle editingStyle,
                                                      const IndexPath& indexPath) {
    // Editing styles other than Delete change nothing.
    if (editingStyle != TableViewCell::EditingStyle::Delete) return;
    // The id is taken from the record now, while indexPath still matches m_mData. A row out of
    // range gives an empty map and so an invalid id.
    deleteFeedbackWithId(m_mData.value(indexPath.row).toMap().value(QStringLiteral("id")), indexPath);
}

std::optional<qreal> PVFeedbackListViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    const qreal width = Screen::width();
    // Up to a width of 375 the height stays at 61; beyond that it grows in proportion, so a width
    // of 414 gives 61 * 414 / 375, about 67.3.
    return width <= kNarrowScreen ? kFeedbackRowHeight : kFeedbackRowHeight * width / kNarrowScreen;
}

std::optional<qreal> PVFeedbackListViewController::heightForFooterInSection(TableView*, int) {
    return 20;
}

void PVFeedbackListViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    auto* detail = qobject_cast<PVFeedbackDetailViewController*>(
        Storyboard::instantiate(PropertyScenes::kFeedbackDetail));
    // The cast gives null both when the scene cannot be made and when it is of another type; then
    // the page stays where it is.
    if (!detail) return;
    // Must come before the push, because the detail page reads its record once, when its view
    // loads.
    detail->setMDic(m_mData.value(indexPath.row).toMap());
    navigationController()->pushViewController(detail, true);
}

#include "LSEvaluateDetailControllor.h"

#include "LSEvaluateDetailCell.h"
#include "MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kOrderHeaderHeight = 40;
const QString kState = QStringLiteral("state");
const QString kSelectedIndex = QStringLiteral("selectedIndex");
const QString kContent = QStringLiteral("content");
const QString kOpen = QStringLiteral("open");
const QString kClose = QStringLiteral("close");
const QString kReviewedKey = QStringLiteral("productAppraisalStatus");
} // namespace

LSEvaluateDetailControllor* LSEvaluateDetailControllor::controllerWithData(const QVariantList& data,
                                                                           const QString& orderId,
                                                                           const QString& orderType) {
    auto* page = new LSEvaluateDetailControllor;
    page->m_dataArr = data;
    page->m_orderId = orderId;
    page->m_type = orderType;
    return page;
}

LSEvaluateDetailControllor::LSEvaluateDetailControllor(QObject* parent)
    : LSBaseViewController(parent) {}

LSEvaluateDetailControllor::~LSEvaluateDetailControllor() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QString LSEvaluateDetailControllor::appraisalStatus(int grade) {
    switch (grade) {
    case 1:
        return QStringLiteral("GOOD");
    case 2:
        return QStringLiteral("MIDDLE");
    case 3:
        return QStringLiteral("BAD");
    default:
        return QString();
    }
}

// The order number over the list of items.
void LSEvaluateDetailControllor::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_headerView = new QWidget(view);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setGeometry(0, 0, width, kOrderHeaderHeight);
    Layer::of(m_headerView)->setBackgroundColor(Qt::white);
    auto* caption = new QLabel(QStringLiteral("订单号："), m_headerView);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setGeometry(10, 0, 60, kOrderHeaderHeight);
    m_labelOrderNo = new QLabel(m_headerView);
    m_labelOrderNo->setObjectName(QStringLiteral("labelOrderNo"));
    m_labelOrderNo->setFont(Font::systemFontOfSize(13));
    m_labelOrderNo->setGeometry(70, 0, width - 80, kOrderHeaderHeight);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(0, kOrderHeaderHeight + 5, width, view->height() - kOrderHeaderHeight - 5);
    setView(view);
}

void LSEvaluateDetailControllor::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PopCancel::initPopToViewcontroller(this, false);
    setTitle(kTitle);
    m_labelOrderNo->setText(m_orderId);
    m_stateArrM.clear();
    for (qsizetype i = 0; i < m_dataArr.size(); ++i)
        m_stateArrM << QVariantMap{{kState, kClose}, {kSelectedIndex, 1}, {kContent, QString()}};
    m_tableView->registerCellFactory(LSEvaluateDetailCell::kIdentifier,
                                     [] { return new LSEvaluateDetailCell; });
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

void LSEvaluateDetailControllor::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    KeyboardManager::shared()->setAutoToolbarEnabled(true);
}

void LSEvaluateDetailControllor::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
}

bool LSEvaluateDetailControllor::isReviewed(int row) const {
    return Values::text(m_dataArr.value(row).toMap(), "productAppraisalStatus") == MallPageSupport::kYes;
}

void LSEvaluateDetailControllor::setRowState(int row, const QString& key, const QVariant& value) {
    if (row < 0 || row >= m_stateArrM.size()) return;
    QVariantMap state = m_stateArrM.at(row).toMap();
    state.insert(key, value);
    m_stateArrM[row] = state;
}

void LSEvaluateDetailControllor::redraw(const QList<int>& rows) {
    QList<IndexPath> paths;
    for (int row : rows)
        paths << IndexPath::forRow(row, 0);
    m_tableView->reloadRowsAtIndexPaths(paths);
}

void LSEvaluateDetailControllor::changeSelectedIndex(const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= m_dataArr.size()) return;
    if (m_selectedIndex.isValid() && m_selectedIndex.row == row) {
        setRowState(row, kState, kClose);
        m_selectedIndex = IndexPath();
        redraw({row});
        return;
    }
    QList<int> changed{row};
    if (m_selectedIndex.isValid()) {
        setRowState(m_selectedIndex.row, kState, kClose);
        changed.prepend(m_selectedIndex.row);
    }
    setRowState(row, kState, kOpen);
    m_selectedIndex = indexPath;
    redraw(changed);
}

void LSEvaluateDetailControllor::storeState(int row, int grade, const QString& text) {
    setRowState(row, kSelectedIndex, grade);
    setRowState(row, kContent, text);
}

int LSEvaluateDetailControllor::rowOfCell(LSEvaluateDetailCell* cell) const {
    return m_tableView->indexPathForCell(cell).row;
}

int LSEvaluateDetailControllor::numberOfRowsInSection(TableView*, int) {
    return int(m_dataArr.size());
}

TableViewCell* LSEvaluateDetailControllor::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<LSEvaluateDetailCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSEvaluateDetailCell::kIdentifier, indexPath));
    cell->setContentDic(m_dataArr.value(indexPath.row).toMap(), m_stateArrM.value(indexPath.row).toMap(),
                        m_type);
    const QPointer<LSEvaluateDetailControllor> self(this);
    cell->setClickBtnBlock([self](LSEvaluateDetailCell* row, bool confirm) {
        if (!self) return;
        const IndexPath path = IndexPath::forRow(self->rowOfCell(row), 0);
        if (confirm)
            self->dealWithOkButtonWithIndexPath(path);
        else
            self->changeSelectedIndex(path);
    });
    cell->setStateInfoChanged([self](LSEvaluateDetailCell* row, int grade, const QString& text) {
        if (self) self->storeState(self->rowOfCell(row), grade, text);
    });
    cell->setStateEidting([self](LSEvaluateDetailCell*, bool editing) {
        if (self) self->m_tableView->setScrollEnabled(!editing);
    });
    return cell;
}

std::optional<qreal> LSEvaluateDetailControllor::heightForRowAtIndexPath(TableView*,
                                                                         const IndexPath& indexPath) {
    const bool open = m_stateArrM.value(indexPath.row).toMap().value(kState).toString() == kOpen;
    return open ? LSEvaluateDetailCell::kOpenHeight : LSEvaluateDetailCell::kClosedHeight;
}

void LSEvaluateDetailControllor::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (isReviewed(indexPath.row)) return;
    changeSelectedIndex(indexPath);
}

void LSEvaluateDetailControllor::dealWithOkButtonWithIndexPath(const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= m_dataArr.size() || isReviewed(row) || m_sending.contains(row)) return;
    if (m_stateArrM.value(row).toMap().value(kSelectedIndex).toInt() == 0) {
        LSRequestObj::showAlertViewWith(kChooseGrade);
        return;
    }
    requestForEvaluateWithIndexPath(indexPath);
}

void LSEvaluateDetailControllor::requestForEvaluateWithIndexPath(const IndexPath& indexPath) {
    const int row = indexPath.row;
    const QVariantMap item = m_dataArr.value(row).toMap();
    const QVariantMap state = m_stateArrM.value(row).toMap();
    // The ids go as the order gave them (number or text); a missing one is left out.
    QVariantMap body{
        {QStringLiteral("appraisalStatus"), appraisalStatus(state.value(kSelectedIndex).toInt())},
        {QStringLiteral("description"), state.value(kContent).toString()},
        {QStringLiteral("userId"), UserInfoHelper::share()->getUserId()}};
    for (const char* key : {"orderItemId", "productId"}) {
        const QVariant value = item.value(QLatin1String(key));
        if (!Foundation::isNil(value)) body.insert(QLatin1String(key), value);
    }
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    m_sending.insert(row);
    const QPointer<LSEvaluateDetailControllor> self(this);
    HttpTask* request = client->POST(kPath, body, [self, row](const QVariant& reply, const HttpError& error) {
        if (!self) {
            ProgressHUD::dismiss(self);
            return;
        }
        self->m_sending.remove(row);
        if (error.isCancelled()) return;
        if (error.isError()) {
            ProgressHUD::showError(kNetworkTip);
            return;
        }
        self->handleReply(reply, row);
    });
    ProgressHUD::showWaitFor({request}, kBusy);
}

void LSEvaluateDetailControllor::handleReply(const QVariant& reply, int row) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    // A review sent again after its answer was lost: the server has it, so the item is done.
    const bool reviewedAlready =
        code == ReplyEnvelope::Message && ReplyEnvelope::message(reply) == kReviewedAlready;
    if (code != ReplyEnvelope::Success && !reviewedAlready) {
        ProgressHUD::showError(ReplyEnvelope::message(reply));
        return;
    }
    ProgressHUD::showSuccess(kDone);
    QVariantMap item = m_dataArr.value(row).toMap();
    item.insert(kReviewedKey, MallPageSupport::kYes);
    m_dataArr[row] = item;
    // The reviewed row closes (it was the open one, whose button sent it).
    if (m_selectedIndex.isValid() && m_selectedIndex.row == row)
        changeSelectedIndex(m_selectedIndex);
    else
        redraw({row});
    evaluateAll();
    NotificationCenter::defaultCenter()->post(
        kNotification, QVariant(),
        {{QStringLiteral("orderItemId"), item.value(QStringLiteral("orderItemId"))}});
}

void LSEvaluateDetailControllor::evaluateAll() {
    for (int row = 0; row < m_dataArr.size(); ++row)
        if (!isReviewed(row)) return;
    if (m_evaluteALL) m_evaluteALL(m_orderId);
}

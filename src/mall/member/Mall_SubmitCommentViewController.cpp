/*
 * Runs the page that rates an order, built around one difficulty: a request can fail although the
 * server took the comment. A submit passes the gate, marks the act in m_doubt and posts. The
 * answer either closes the gate's act as accepted or leaves it unsettled, and then readOrder looks
 * at the order's state and may finish the page as if a success had come back. m_commentLost
 * carries the kind of failure from the post to that read. The order must be set before the page
 * loads, since the header, the footer and the first read take their values from it then.
 */
#include "Mall_SubmitCommentViewController.h"

#include "Mall_SubmitCommentCell.h"
#include "Mall_SubmitCommentFooterView.h"
#include "account/AccountSupport.h"
#include "net/AppHTTPClient.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <utility>

namespace {
const QColor kHeaderBackground = QColor::fromRgbF(0.973f, 0.973f, 0.973f);
const QColor kHeaderLine = QColor::fromRgbF(0.925f, 0.925f, 0.925f);
const QColor kHeaderText = QColor::fromRgbF(0.204f, 0.204f, 0.204f);
// The order's "status" as the server holds it once it has its comment.
constexpr int kCommentedStatus = 13;
// How long a refusal's text shows before the order is read again.
constexpr double kCommentRefusalSeconds = 1.0;

QLabel* headerLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setFont(Font::systemFontOfSize(12));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kHeaderText);
    label->setPalette(palette);
    return label;
}
} // namespace

Mall_SubmitCommentViewController::Mall_SubmitCommentViewController(QObject* parent)
    : PVBaseViewController(parent) {}

Mall_SubmitCommentViewController::~Mall_SubmitCommentViewController() {
    // The table was given this object as data source and delegate and may outlive it, so both are
    // taken back. The pointer is null if the table went first or the page never loaded.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void Mall_SubmitCommentViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_score = 5;
    loadUI();
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readOrder(std::move(settled)); }, kNetworkTip);
    // The order's state before the first comment: a tap before this read has ended waits for it.
    m_gate->refresh();
}

void Mall_SubmitCommentViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The keyboard manager is a shared object, so it is switched on as this page appears and off
    // again in viewWillDisappear; the two calls belong together.
    KeyboardManager::shared()->setEnabled(true);
}

void Mall_SubmitCommentViewController::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
}

void Mall_SubmitCommentViewController::loadUI() {
    QWidget* page = view();
    m_mTableView = new TableView(TableView::Style::Plain, page);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(page->rect());
    m_mTableView->setBackgroundColor(kHeaderBackground);
    m_mTableView->setSeparatorColor(kHeaderLine);
    m_mTableView->setSeparatorInset(QMargins());
    m_mTableView->setRowHeight(kRowHeight);
    m_mTableView->registerCellFactory(Mall_SubmitCommentCell::kIdentifier,
                                      [] { return new Mall_SubmitCommentCell; });
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // Header and footer come before the event filters, since m_footerView is null until
    // setTableViewFooter has run. The cell factory, data source and delegate must likewise be in
    // place before reloadData.
    setTableViewHeader();
    setTableViewFooter();
    // A press anywhere ends editing; the press still reaches the controls.
    m_mTableView->installEventFilter(this);
    m_footerView->installEventFilter(this);
    // The list keeps to the page's edges.
    page->installEventFilter(this);
    m_mTableView->reloadData();
}

void Mall_SubmitCommentViewController::setTableViewHeader() {
    const int width = Screen::width();
    auto* header = new QWidget;
    header->resize(width, kHeaderHeight);
    Layer::of(header)->setBackgroundColor(kHeaderBackground);
    QLabel* caption = headerLabel(header, QStringLiteral("订单号："));
    const QFontMetrics metrics(caption->font());
    const int captionWidth = metrics.horizontalAdvance(caption->text());
    caption->setGeometry(10, 0, captionWidth, kHeaderHeight);
    m_dingDanContentLabel =
        headerLabel(header, Foundation::textOf(m_orderDic.value(QStringLiteral("orderCode"))));
    m_dingDanContentLabel->setObjectName(QStringLiteral("dingDanContentLabel"));
    // The 23 is the left margin 10, the gap 3 and a right margin 10. With a width of 375 and a
    // caption 48 wide, the number starts at 61, is 304 wide and ends at 365.
    m_dingDanContentLabel->setGeometry(10 + captionWidth + 3, 0, width - captionWidth - 23, kHeaderHeight);
    auto* line = new QWidget(header);
    line->setGeometry(0, kHeaderHeight - 1, width, 1);
    Layer::of(line)->setBackgroundColor(kHeaderLine);
    m_mTableView->setTableHeaderView(header);
}

void Mall_SubmitCommentViewController::setTableViewFooter() {
    m_footerView = Mall_SubmitCommentFooterView::initFromNibWithFram(
        QRect(0, 0, Screen::width(), Mall_SubmitCommentFooterView::kHeight));
    m_footerView->merchantNameLabel()->setText(
        Foundation::textOf(m_orderDic.value(QStringLiteral("merchantName"))));
    // The star is itself the sender, so the captured pointer is live whenever the lambda runs.
    // With this object as context, the connection ends when the controller does.
    for (QPushButton* star : m_footerView->starBtns())
        connect(star, &QPushButton::clicked, this, [this, star] { clickStar(star); });
    connect(m_footerView->submitBtn(), &QPushButton::clicked, this,
            &Mall_SubmitCommentViewController::submitAction);
    m_mTableView->setTableFooterView(m_footerView);
}

bool Mall_SubmitCommentViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == view() && m_mTableView)
        m_mTableView->setGeometry(view()->rect());
    if (event->type() == QEvent::MouseButtonPress && (watched == m_mTableView || watched == m_footerView))
        AccountSupport::endEditing();
    return PVBaseViewController::eventFilter(watched, event);
}

QVariantList Mall_SubmitCommentViewController::items() const {
    return Values::list(m_orderDic, "items");
}

int Mall_SubmitCommentViewController::numberOfRowsInSection(TableView*, int) {
    return int(items().size());
}

TableViewCell* Mall_SubmitCommentViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                       const IndexPath& indexPath) {
    // The cast holds because loadUI registered a factory for this identifier that makes this very
    // type. A row past the end of the list would give the cell an empty map.
    auto* cell = static_cast<Mall_SubmitCommentCell*>(
        tableView->dequeueReusableCellWithIdentifier(Mall_SubmitCommentCell::kIdentifier, indexPath));
    cell->setGoodsDic(items().value(indexPath.row).toMap());
    return cell;
}

// Fills the stars up to the chosen one and derives the score from its tag. For tag 2002, the stars
// 2000 to 2002 become full, 2003 and 2004 empty, and the score is 2002 - 1999 = 3. The lowest star
// gives 1, so a score of 0 cannot be chosen.
void Mall_SubmitCommentViewController::clickStar(QAbstractButton* star) {
    const int chosen = Tag::of(star);
    for (QPushButton* each : m_footerView->starBtns())
        each->setIcon(Image::named(Tag::of(each) <= chosen ? Mall_SubmitCommentFooterView::kFullStar
                                                           : Mall_SubmitCommentFooterView::kEmptyStar));
    m_score = chosen - (Mall_SubmitCommentFooterView::kFirstStarTag - 1);
}

// The key depends on m_isFromEvaluate, so the flag has to match the kind of record in m_orderDic.
// The comment and the re-read both take the id from here and so concern the same order. A missing
// key gives an invalid QVariant.
QVariant Mall_SubmitCommentViewController::orderId() const {
    return m_orderDic.value(m_isFromEvaluate ? QStringLiteral("orderId") : QStringLiteral("id"));
}

void Mall_SubmitCommentViewController::submitAction() {
    submitCommentWithOrderId(orderId(), m_score, m_footerView->contentTextView()->toPlainText(), QImage());
}

void Mall_SubmitCommentViewController::submitCommentWithOrderId(const QVariant& orderId, int star,
                                                                const QString& commentMsg, const QImage&) {
    // The gate is null until viewDidLoad has run. When begin() refuses, nothing is sent and the
    // doubt's state is untouched. Once it agrees, the answer has to settle the gate through
    // accepted or unsettled.
    if (!m_gate || !m_gate->begin()) return;
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    // The id goes as the record holds it (number or text); a missing one is left out.
    QVariantMap body{{QStringLiteral("commentStar"), star}, {QStringLiteral("commentMsg"), commentMsg}};
    if (!Foundation::isNil(orderId)) body.insert(QStringLiteral("orderId"), orderId);
    // The answer can arrive after the page has been destroyed, so the callback holds guarded
    // pointers instead of this.
    const QPointer<Mall_SubmitCommentViewController> self(this);
    const QPointer<ActGate> gate(m_gate);
    // Marked before the post, so the answer finds the act recorded. The function judges an order
    // read from the server by its "status"; the "orderStatus" written in commented() is a
    // different field.
    m_doubt.sent(
        [](const QVariantMap& order) { return Values::integer(order, "status") == kCommentedStatus; });
    HttpTask* request =
        client->POST(kPath, body, [self, gate](const QVariant& reply, const HttpError& error) {
            if (!self) {
                ProgressHUD::dismiss(self);
                return;
            }
            if (error.isError()) {
                // The comment may have been taken all the same: the order is read again, and its
                // state tells whether it was (a cancel by the resident shows no failure text).
                self->m_commentLost = error.isCancelled() ? Lost::Cancelled : Lost::Failed;
                // The doubt and the kind of loss are both set before the gate is told, because
                // readOrder looks at them as it starts to decide whether to show the wait.
                self->m_doubt.unknown();
                if (gate) gate->unsettled();
                return;
            }
            // Any answer ends the doubt, a refusal too: the server has said what became of the
            // comment.
            self->m_doubt.answered();
            if (ReplyEnvelope::code(reply) == ReplyEnvelope::Success) {
                if (gate) gate->accepted();
            } else if (gate) {
                // The delay is the same constant that handleReply gives to the error text, so the
                // re-read does not cut the message short.
                gate->unsettled(ActGate::ReadAgain::Now, kCommentRefusalSeconds);
            }
            // Called after the gate is settled, because a success may pop this page.
            self->handleReply(reply);
        });
    ProgressHUD::showWaitFor({request}, kBusy);
}

void Mall_SubmitCommentViewController::handleReply(const QVariant& reply) {
    // The reply's code is checked here again because this method can also be called directly. A
    // refusal only shows the server's "msg" and leaves the stars and the text as they are. A reply
    // that is not a map reads as an empty one, with no "msg".
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        ProgressHUD::showError(Foundation::textOf(reply.toMap().value(QStringLiteral("msg"))),
                               kCommentRefusalSeconds);
        return;
    }
    ProgressHUD::dismiss(this);
    commented();
}

void Mall_SubmitCommentViewController::commented() {
    // Both the report to the opener and the pop depend on the block being set.
    if (!m_changeResult) return;
    // The opener gets a changed copy; m_orderDic itself keeps the old state.
    QVariantMap changed = m_orderDic;
    changed.insert(QStringLiteral("orderStatus"), 6);
    m_changeResult(changed);
    if (NavigationController* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void Mall_SubmitCommentViewController::readOrder(ActGate::Settled settled) {
    const QPointer<Mall_SubmitCommentViewController> self(this);
    // Both outcomes of the request end here, with no value standing for a failed read. Each path
    // calls settled exactly once, which tells the gate whether this read has settled the matter.
    const auto ended = [self, settled](const std::optional<QVariantList>& order) {
        if (!self) {
            // With the page gone there is no doubt left to consult, so only the read's own success
            // is reported.
            settled(order.has_value());
            return;
        }
        // A failed read keeps a comment in doubt: the next tap reads again. With nothing in doubt
        // (the read as the page opens) it shuts nothing.
        const ActDoubt::Settled doubt = self->m_doubt.settle(order);
        settled(doubt.verdict != ActDoubt::Verdict::Unknown);
        // While the doubt lasts, the kind of loss is kept for the next read; once it is resolved,
        // it is taken and reset to No, so a later quiet read cannot report it again.
        const Lost lost =
            self->m_doubt.inDoubt() ? self->m_commentLost : std::exchange(self->m_commentLost, Lost::No);
        if (doubt.verdict == ActDoubt::Verdict::WentThrough) {
            // The comment went through: the page goes on as after a success.
            self->commented();
            return;
        }
        // A failed post that the order does not show as taken gets the network text here, whether
        // this read failed or found no comment. A cancelled one stays silent, and so does the read
        // at page load, where nothing was lost.
        if (lost == Lost::Failed && doubt.verdict != ActDoubt::Verdict::None)
            ProgressHUD::showError(kNetworkTip);
    };
    // A lost comment's wait goes on while the order is read; the other reads are quiet.
    const bool waiting = m_doubt.inDoubt() && m_commentLost == Lost::Failed;
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kOrderPath, QVariantMap{{QStringLiteral("orderId"), orderId()}},
        [self, ended, waiting](const QVariant& reply) {
            // The flag is the value from when the read was sent, so only a read that showed the
            // wait dismisses it. A quiet read leaves alone whatever else is on display.
            if (waiting) ProgressHUD::dismiss(self);
            const QVariant order = reply.toMap().value(ReplyEnvelope::Data);
            // A success code without an order map counts as a failed read, so a malformed reply
            // cannot resolve a doubt.
            const bool read = ReplyEnvelope::code(reply) == ReplyEnvelope::Success &&
                              order.typeId() == QMetaType::QVariantMap;
            ended(read ? std::optional(QVariantList{order}) : std::nullopt);
        },
        [self, ended, waiting](const QString&) {
            if (waiting) ProgressHUD::dismiss(self);
            ended(std::nullopt);
        },
        false);
    if (waiting) ProgressHUD::showWaitFor({request}, kBusy);
}

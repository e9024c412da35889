/*
 * Fetches a list of merchants, shows one row for each and passes the chosen name back through a
 * callback. viewDidLoad, a pull on the refresh header and the failure panel's reload signal all
 * lead to getBusinessListMsg, whose reply goes to handleReply. That either rebuilds m_nameArr and
 * reloads the table or puts the failure panel up. The table callbacks read m_nameArr by row index,
 * where row 0 is an entry made here and not by the server. The status and the callback have to be
 * set from outside, the status before the view loads, because loading sends the first request.
 */
#include "PVKShangjiaViewController.h"

#include "CardRecord.h"
#include "MallPageSupport.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

namespace {
const QString kCellIdentifier = QStringLiteral("merchantCell");
const QString kWeakNetworkTip = QStringLiteral("亲，网络好像不给力哦！");
const QString kNoMerchants = QStringLiteral("暂无商家");

// A row: the name (with its card count) in 14-point text over a light grey line.
class MerchantCell final : public TableViewCell {
public:
    MerchantCell()
        : TableViewCell(Style::Default, kCellIdentifier) {
        textLabel()->setFont(Font::systemFontOfSize(14));
        m_line = new QWidget(contentView());
        Layer::of(m_line)->setBackgroundColor(QColor::fromRgbF(0.933f, 0.933f, 0.933f));
    }

protected:
    // The line is placed by hand, so it has to follow each resize: a cell 41 high gets it at y =
    // 40, on its last pixel row.
    void resizeEvent(QResizeEvent* event) override {
        TableViewCell::resizeEvent(event);
        m_line->setGeometry(0, height() - 1, width(), 1);
    }

private:
    QWidget* m_line;
};
} // namespace

PVKShangjiaViewController::PVKShangjiaViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVKShangjiaViewController::~PVKShangjiaViewController() {
    // The table holds plain pointers to this object as data source and delegate, so they are
    // cleared in case it outlives the controller. The QPointer is null if loadView never ran or
    // the table has already gone.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void PVKShangjiaViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(view->rect());
    // Created after the table, so it is stacked above it and can cover the rows.
    m_failPanel = new CardFailPanel(view);
    connect(m_failPanel, &CardFailPanel::reloadRequested, this, [this] { reloadData(nullptr); });
    setView(view);
}

void PVKShangjiaViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerCellFactory(kCellIdentifier, [] { return new MerchantCell; });
    // The factory is registered before the data source is set, so that a cell can be made as soon
    // as the table asks for one.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRefreshHeader(new RefreshHeader([this] { getBusinessListMsg(); }));
    getBusinessListMsg();
}

void PVKShangjiaViewController::getBusinessListMsg() {
    ProgressHUD::showClosable(RequestIndicator::kBusyStatus);
    const QVariantMap fields = IdentityFields::baseUserNow({{QStringLiteral("status"), m_businessStatus}});
    // The reply may arrive after the controller has been destroyed. The guarded pointer then reads
    // null and handleReply, which touches the members, is not called.
    const QPointer<PVKShangjiaViewController> self(this);
    UserAPI::getOrPostOpenRedAD(1, kPath, fields, [self](const QVariant& reply, const HttpError& error) {
        if (!self) {
            ProgressHUD::dismiss(self);
            return;
        }
        self->handleReply(reply, error);
    });
}

void PVKShangjiaViewController::handleReply(const QVariant& reply, const HttpError& error) {
    // Stops the pull animation first, on success and failure alike; after the first load there was
    // no pull, but the path is the same.
    if (RefreshHeader* header = m_tableView->refreshHeader()) header->endRefreshing();
    m_failPanel->hide();
    if (error.isError()) {
        ProgressHUD::showError(MallPageSupport::kNetworkError);
        showFailure(kWeakNetworkTip);
        return;
    }
    // Reached only without a transport error; the branch above leaves its error message in the HUD
    // instead of dismissing it.
    ProgressHUD::dismiss(this);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        showFailure(kNoMerchants);
        return;
    }
    // Starts a new list, so a repeated load does not add the merchants twice. The entry for all
    // merchants uses the server's keys, which lets the row code read it like the rest. Two
    // merchants in the reply give three rows.
    m_nameArr = {
        QVariantMap{{QStringLiteral("companyname"), kAllMerchants}, {QStringLiteral("num"), QString()}}};
    m_nameArr.append(Values::list(reply.toMap(), ReplyEnvelope::Result));
    m_tableView->reloadData();
}

void PVKShangjiaViewController::showFailure(const QString& tips) {
    const QRect table = m_tableView->geometry();
    // Covers the area from the table's top edge down to the bottom of the page.
    m_failPanel->showIn(QRect(table.x(), table.y(), table.width(), view()->height() - table.y()), 1, tips);
}

void PVKShangjiaViewController::reloadData(QAbstractButton*) {
    // Drops the old rows before asking again, whereas a pull keeps them until a successful reply
    // replaces them.
    m_nameArr.clear();
    getBusinessListMsg();
}

int PVKShangjiaViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_nameArr.size());
}

TableViewCell* PVKShangjiaViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    // value() yields an invalid QVariant for an index out of range, so a row asked for after the
    // list was cleared reads an empty map instead of crashing.
    const QVariantMap merchant = m_nameArr.value(indexPath.row).toMap();
    const QString name = Values::textOrEmpty(merchant, "companyname");
    // Row 0 has no count and shows the bare name; a merchant "A" with num "3" reads "A(3)". Both
    // arguments are replaced in one pass, so a "%2" inside a name is left as it is.
    cell->textLabel()->setText(
        indexPath.row == 0 ? name : QStringLiteral("%1(%2)").arg(name, Values::textOrEmpty(merchant, "num")));
    return cell;
}

std::optional<qreal> PVKShangjiaViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kRowHeight;
}

void PVKShangjiaViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Without a callback a tap has no effect beyond the deselection, and the page stays open.
    if (!m_block) return;
    // Passes the name without the count, and for row 0 the text of kAllMerchants, which the
    // receiver has to recognise. The callback runs before the page is popped.
    m_block(Values::textOrEmpty(m_nameArr.value(indexPath.row).toMap(), "companyname"));
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

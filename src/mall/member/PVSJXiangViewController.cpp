/*
 * Fetches one merchant by its id and shows it as a table of two sections: the name followed by the
 * stores, then a heading followed by the introduction. loadView builds the table and the failure
 * panel, viewDidLoad registers the cells and sends the request, and a successful reply fills
 * m_dataMode and m_dataArr, which the table methods read. Row 0 of both sections is a heading, so
 * a store's row is one more than its index in m_dataArr.
 */
#include "PVSJXiangViewController.h"

#include "CardRecord.h"
#include "PVSJDTableViewCell.h"
#include "PVSJXqTableViewCell.h"
#include "PVShangXTableViewCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpError.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/C_lableHight.h"
#include "ui/RequestIndicator.h"

namespace {
constexpr int kHeadingHeight = 45;
constexpr int kStoreHeight = 115;
constexpr int kSectionHeaderHeight = 5;
const QString kIntroductionHeading = QStringLiteral("商家介绍");
const QString kEmptyField = QStringLiteral("无");
} // namespace

PVSJXiangViewController::PVSJXiangViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVSJXiangViewController::~PVSJXiangViewController() {
    // The table was given this object as data source and delegate, so both are cleared before it
    // goes. The pointer is null when the view was never loaded or is already destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QString PVSJXiangViewController::introductionText(const QVariantMap& merchant) {
    const QString text = Values::textOrEmpty(merchant, "introduce");
    return text.isEmpty() ? kEmptyField : text;
}

void PVSJXiangViewController::loadView() {
    auto* view = new QWidget;
    // The height leaves out the part of the screen taken by the opaque bar.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(view->rect());
    m_failPanel = new CardFailPanel(view);
    connect(m_failPanel, &CardFailPanel::reloadRequested, this, [this] { reloadData(nullptr); });
    setView(view);
}

void PVSJXiangViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    // The casts in cellForRowAtIndexPath rely on these registrations: each identifier must keep
    // producing the cell type it is cast to.
    m_tableView->registerCellFactory(PVSJDTableViewCell::kIdentifier, [] { return new PVSJDTableViewCell; });
    m_tableView->registerCellFactory(PVShangXTableViewCell::kIdentifier,
                                     [] { return new PVShangXTableViewCell; });
    m_tableView->registerCellFactory(PVSJXqTableViewCell::kIdentifier,
                                     [] { return new PVSJXqTableViewCell; });
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The id is read here, so setAduidStr must be called before the view loads; setting it later
    // does not start a request by itself.
    getUserdCardMsgWith(m_aduidStr);
}

void PVSJXiangViewController::getUserdCardMsgWith(const QString& aduid) {
    ProgressHUD::showClosable(RequestIndicator::kBusyStatus);
    // The reply can arrive after the page is closed; the guarded pointer is then null and the
    // reply is dropped.
    const QPointer<PVSJXiangViewController> self(this);
    UserAPI::getOrPostOpenRedAD(
        1, kPath, QVariantMap{{QStringLiteral("aduid"), aduid}},
        [self](const QVariant& reply, const HttpError& error) {
            // Comes before the check on self, so the busy indicator is dismissed even when the
            // page has gone.
            ProgressHUD::dismiss(self);
            if (!self) return;
            // A transport error and a reply with any code but Success end the same way: the panel
            // is shown and the data of an earlier success stays as it was.
            if (error.isError() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
                self->m_failPanel->showIn(self->view()->rect(), 1, kNoData, CardFailPanel::Tip::Wrapped);
                return;
            }
            // A reload may follow a failure, so the panel has to be taken away before the new rows
            // are shown.
            self->m_failPanel->hide();
            self->m_dataMode = reply.toMap().value(ReplyEnvelope::Result).toMap();
            // The stores come out of the same result map; both fields are replaced before the
            // table reloads, so headings and rows belong to one reply.
            self->m_dataArr = Values::list(self->m_dataMode, "stores");
            self->m_tableView->reloadData();
        });
}

void PVSJXiangViewController::reloadData(QAbstractButton*) {
    getUserdCardMsgWith(m_aduidStr);
}

void PVSJXiangViewController::phoneClick(QAbstractButton* sender) {
    // An index outside the list yields an empty map and so an empty phone, which ends the call
    // here.
    const QString phone = Values::textOrEmpty(m_dataArr.value(Tag::of(sender)).toMap(), "phone");
    if (phone.isEmpty()) return;
    Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(phone));
}

int PVSJXiangViewController::numberOfSections(TableView*) {
    return 2;
}

int PVSJXiangViewController::numberOfRowsInSection(TableView*, int section) {
    // Three stores give four rows. Before the first reply the section has its heading alone.
    return section == 0 ? int(m_dataArr.size()) + 1 : 2;
}

TableViewCell* PVSJXiangViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* heading = static_cast<PVSJDTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(PVSJDTableViewCell::kIdentifier, indexPath));
        const bool name = indexPath.section == 0;
        heading->nameLable()->setText(name ? Values::textOrEmpty(m_dataMode, "sname") : kIntroductionHeading);
        // Set both ways, because a reused heading may come from the other section.
        heading->blueTextLable()->setVisible(name);
        return heading;
    }
    if (indexPath.section == 0) {
        auto* store = static_cast<PVShangXTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(PVShangXTableViewCell::kIdentifier, indexPath));
        // Undoes the heading's shift: row 3 shows the store at index 2, and the button's tag
        // carries that same index to phoneClick.
        const QVariantMap record = m_dataArr.value(indexPath.row - 1).toMap();
        store->dressNameLable()->setText(Values::textOrEmpty(record, "storeName"));
        store->dressLable()->setText(Values::textOrEmpty(record, "address"));
        QPushButton* call = store->phoneButton();
        Tag::set(call, indexPath.row - 1);
        // A reused cell still has the connection from its last use; without this, one tap would
        // call phoneClick several times.
        disconnect(call, &QPushButton::clicked, this, nullptr);
        connect(call, &QPushButton::clicked, this, [this, call] { phoneClick(call); });
        return store;
    }
    auto* introduction = static_cast<PVSJXqTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(PVSJXqTableViewCell::kIdentifier, indexPath));
    introduction->xiangQlable()->setText(introductionText(m_dataMode));
    return introduction;
}

std::optional<qreal> PVSJXiangViewController::heightForRowAtIndexPath(TableView*,
                                                                      const IndexPath& indexPath) {
    if (indexPath.row == 0) return kHeadingHeight;
    if (indexPath.section == 0) return kStoreHeight;
    // The text is measured with the label's font and at its width, the screen less 20. A text 45
    // high gives a row of 105; the cell takes 40 of that for margins, which leaves the label 65,
    // 20 more than measured.
    return C_lableHight::textHightWithFont(Font::systemFontOfSize(PVSJXqTableViewCell::kFontSize),
                                           introductionText(m_dataMode), QSizeF(Screen::width() - 20, 1e6)) +
           60;
}

std::optional<qreal> PVSJXiangViewController::heightForHeaderInSection(TableView*, int) {
    return kSectionHeaderHeight;
}

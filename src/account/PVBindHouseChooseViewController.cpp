/*
 * Runs the pop-up from which one entry of a village's structure is picked. An opening stores the
 * field, the parent id and the level, empties the rows, puts the panel over the caller's page and
 * sends the request; the reply fills m_mData, from which the table methods draw. A tapped row goes
 * to the delegate together with the stored field, and the panel closes. Two flags keep closing and
 * opening in order: an opening that falls into a running fade is held back until the fade has
 * ended. The same controller can serve one level after another, because each opening overwrites
 * the stored state.
 */
#include "PVBindHouseChooseViewController.h"

#include "AccountLook.h"
#include "AccountReply.h"
#include "AccountSupport.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/PopupPresenter.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/NibFontRule.h"
#include "ui/RequestIndicator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kTitleHeight = 44;
constexpr int kPanelHeight = 340;
constexpr int kPanelMaxWidth = 300;
const QColor kTextColor = QColor::fromRgbF(0.188f, 0.125f, 0.110f);
} // namespace

PVBindHouseChooseViewController::PVBindHouseChooseViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// The pointer is null when the view was never loaded or the table has already gone. Otherwise the
// table is detached here, before the base class is torn down, so that it cannot call back into a
// controller that no longer exists.
PVBindHouseChooseViewController::~PVBindHouseChooseViewController() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

// The tags are not in the order of the levels: the phase, the topmost, has 1007 while the building
// has 1001. A tag outside the five, such as the 0 used when there is no field, gives a null string
// and so an empty title.
QString PVBindHouseChooseViewController::titleForTag(int tag) {
    switch (tag) {
    case kPhaseTag:
        return QStringLiteral("选择小区分期");
    case kBuildingTag:
        return QStringLiteral("选择小区楼栋");
    case kUnitTag:
        return QStringLiteral("选择小区单元");
    case kFloorTag:
        return QStringLiteral("选择小区楼层");
    case kRoomTag:
        return QStringLiteral("选择小区房间");
    default:
        return QString();
    }
}

// The nib's panel: a white rounded box with the title, the close button and the list.
void PVBindHouseChooseViewController::loadView() {
    // At least 40 of the screen's width stays free: a screen 320 wide gives a panel of 280, and
    // from 340 on the panel stays at 300.
    const int width = qMin(kPanelMaxWidth, Screen::width() - 40);
    auto* view = new QWidget;
    view->resize(width, kPanelHeight);
    Layer* layer = Layer::of(view);
    layer->setBackgroundColor(Qt::white);
    layer->setCornerRadius(8);
    layer->setMasksToBounds(true);

    m_titleLable = new QLabel(view);
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_titleLable->setTextFormat(Qt::PlainText);
    // Equal insets of 40 keep the title centred on the panel, although only the right side has a
    // button. At a width of 300 the label ends at 260 and the button starts at 256; the button,
    // created later, lies on top there.
    m_titleLable->setGeometry(40, 0, width - 80, kTitleHeight);
    m_titleLable->setAlignment(Qt::AlignCenter);
    m_titleLable->setFont(Font::systemFontOfSize(16));
    AccountLook::setTextColor(m_titleLable, kTextColor);

    m_closeBtn = new QPushButton(QStringLiteral("✕"), view);
    m_closeBtn->setObjectName(QStringLiteral("closeBtn"));
    m_closeBtn->setGeometry(width - 44, 0, 44, kTitleHeight);
    m_closeBtn->setFlat(true);
    m_closeBtn->setFocusPolicy(Qt::NoFocus);
    m_closeBtn->setFont(Font::systemFontOfSize(16));
    m_closeBtn->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(153,153,153); border: none; background: transparent; }"));

    auto* line = new QWidget(view);
    line->setGeometry(0, kTitleHeight - 1, width, 1);
    Animation::setBackgroundColor(line, AccountLook::kLineColor);

    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    // Clear of the rounded bottom corners, which do not clip the list.
    m_mTableView->setGeometry(0, kTitleHeight, width, kPanelHeight - kTitleHeight - 8);
    // The cells bring their own line (kLineTag), so the table draws no separators.
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setRowHeight(kRowHeight);
    m_mTableView->setTableFooterView(new QWidget);
    setView(view);
    NibFontRule::apply(view);
}

void PVBindHouseChooseViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    connect(m_closeBtn, &QPushButton::clicked, this, [this] { closeAction(m_closeBtn); });
}

// The stored values come first, because present(), the title and loadData() read them from the
// members. The request goes out even when the panel has to wait for a fade, so the rows may
// already be there when it appears.
void PVBindHouseChooseViewController::chooseInfoWithVC(ViewController* page, QLineEdit* textField,
                                                       const QString& parentId, const QString& type) {
    m_type = type;
    m_mTextField = textField;
    m_identifyStr = parentId;
    m_currentVC = page;
    // A list of another level must not stay pickable while this one loads (or fails to).
    m_mData.clear();
    // Before the first opening the table and the title label do not exist yet, and both are used
    // below.
    loadViewIfNeeded();
    m_mTableView->reloadData();
    // A field tapped while the list still fades out from the last choice: it comes back then.
    if (m_dismissing)
        m_presentPending = true;
    else
        present();
    m_titleLable->setText(titleForTag(textField ? Tag::of(textField) : 0));
    loadData();
}

// An opening held back by a fade runs later than the tap that asked for it. If the page was
// destroyed meanwhile, the pointer is null and nothing is presented.
void PVBindHouseChooseViewController::present() {
    if (!m_currentVC) return;
    PopupPresenter::Options options;
    options.transition = PopupPresenter::Transition::Fade;
    PopupPresenter::presentPopupViewController(m_currentVC, this, options, true);
}

void PVBindHouseChooseViewController::loadData() {
    getbuildingListWithVillageId(m_identifyStr, m_type);
}

void PVBindHouseChooseViewController::getbuildingListWithVillageId(const QString& parentId,
                                                                   const QString& type) {
    // Every answer but a success is the error indicator, code 400 too.
    static const AccountReply::Rules rules;
    RequestIndicator::show(UserAPI::getPlotMessageWithId(
        parentId, type, AccountReply::completion(this, rules, [this](const QVariantMap& envelope) {
            ProgressHUD::dismiss(this);
            // The list lies one level down: the envelope's result is a map that holds the rows
            // under the same key again.
            m_mData = Values::list(envelope.value(ReplyEnvelope::Result).toMap(), ReplyEnvelope::Result);
            m_mTableView->reloadData();
        })));
}

void PVBindHouseChooseViewController::closeAction(QAbstractButton*) {
    dismissPopup();
}

// A second close during the fade is ignored. The flag is set before the presenter is called, so a
// callback that ran at once would still leave it cleared. Example: a building is chosen, and the
// unit field is tapped while the panel fades; chooseInfoWithVC() sets m_presentPending, and the
// callback at the end of the fade presents the panel for the unit.
void PVBindHouseChooseViewController::dismissPopup() {
    if (!m_currentVC || m_dismissing) return;
    m_dismissing = true;
    // The fade may end after the controller has been destroyed, so the callback holds a guarded
    // pointer.
    const QPointer<PVBindHouseChooseViewController> self(this);
    const bool shown = PopupPresenter::dismissPopupViewController(m_currentVC, true, [self] {
        if (!self) return;
        self->m_dismissing = false;
        if (!self->m_presentPending) return;
        self->m_presentPending = false;
        self->present();
    });
    // With no fade to wait for, the flag is cleared at once. Left set, it would make later
    // openings pending and later closings ignored.
    if (!shown) m_dismissing = false;
}

int PVBindHouseChooseViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVBindHouseChooseViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                      const IndexPath& indexPath) {
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
        cell->textLabel()->setFont(Font::systemFontOfSize(14));
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        AccountLook::setTextColor(cell->textLabel(), kTextColor);
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        auto* line = new QLabel(cell->contentView());
        Tag::set(line, kLineTag);
        // A plain child widget does not paint its palette's window colour unless this is switched
        // on.
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, AccountLook::kLineColor);
        line->setPalette(palette);
    }
    // A row outside the list yields an invalid variant and so an empty map, not an access out of
    // range.
    cell->textLabel()->setText(Values::textOrEmpty(m_mData.value(indexPath.row).toMap(), "des"));
    // Set on each use, since a reused cell keeps the old width. Row height is 41, so the line at
    // 40 fills the last pixel row.
    if (QWidget* line = Tag::find(cell->contentView(), kLineTag))
        line->setGeometry(0, 40, tableView->width(), 1);
    return cell;
}

// The entry is copied out before the delegate runs and before the rows are cleared. The field
// handed over may be null if it was destroyed since the opening.
void PVBindHouseChooseViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const QVariantMap entry = m_mData.value(indexPath.row).toMap();
    if (PVBindHouseChooseDelegate* delegate = m_delegate.get()) delegate->getSelectValue(m_mTextField, entry);
    dismissPopup();
    // The panel is still visible while it fades; without rows it offers nothing for a second tap.
    m_mData.clear();
    m_mTableView->reloadData();
}

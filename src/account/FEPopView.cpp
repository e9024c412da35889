/*
 * Builds the drawer's menu panel as one widget with a head picture, a nickname and a table for
 * which the widget is both data source and delegate. The table's rows come from m_dic, filled once
 * in the constructor. Counters are not kept there: an update call finds the row's cell through
 * reloadRowData and writes into its labels, while cellForRowAtIndexPath hands out cells with the
 * number blank. A rebuilt row therefore stays without its number until the owner sends it again.
 * Taps leave through two callbacks that may be set at any time after construction.
 */
#include "FEPopView.h"

#include "UserCenterLook.h"
#include "UserCenter_1Cell.h"
#include "UserCenter_2Cell.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

namespace {
constexpr int kHeadIconSize = 55;
constexpr int kHeadIconTop = 40;
constexpr int kTableTop = 140;
constexpr qreal kSectionGapHeight = 5;

QVariantMap row(const char* name, const char* imageName) {
    return {{QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("imageName"), QString::fromUtf8(imageName)}};
}

// The text is compared, not its numeric value, so "0.00" counts as a number and is shown.
bool isEmptyCount(const QString& text) {
    return text.isEmpty() || text == QLatin1String("0");
}
} // namespace

FEPopView::FEPopView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    // A child widget paints its palette's Window colour only with auto-fill on; without it the
    // parent's background would show through.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, UserCenterLook::kOddRow);
    setPalette(palette);

    m_headIconView = new CircularProgressImageView(this);
    m_headIconView->setObjectName(QStringLiteral("headIconView"));
    // Integer division centres the picture: a panel 160 wide puts it at x = 52.
    m_headIconView->setGeometry((frame.width() - kHeadIconSize) / 2, kHeadIconTop, kHeadIconSize,
                                kHeadIconSize);
    m_headIconView->setRingBackgroundColor(Qt::white);
    m_headIconView->setProgressColor(Qt::white);
    // The block is looked up at the moment of the tap, so the owner can set or replace it later.
    new TapGestureRecognizer(m_headIconView, [this](GestureRecognizer*) {
        if (m_tapHeadIconBlock) m_tapHeadIconBlock();
    });

    m_nickNameLable = UserCenterLook::label(this, QStringLiteral("nickNameLable"), Qt::white);
    m_nickNameLable->setAlignment(Qt::AlignCenter);
    // With the constants above, the label runs from y = 103 to 127, which leaves 13 points before
    // the table at 140.
    m_nickNameLable->setGeometry(0, kHeadIconTop + kHeadIconSize + 8, frame.width(), 24);

    // Keys must run from 0 without a gap, because the map's size is the number of sections. The
    // order of rows is also a contract: the update methods address orders, cart and messages by
    // fixed positions, and rowPages() in FEPopupMenuController.cpp picks the page by the same
    // section and row. Move or add a row in all of these places together.
    m_dic = {
        {0, {row("钱包", "")}},
        {1,
         {row("我的订单", "userCenter_dingdan"), row("我的购物车", "userCenter_gouwuche"),
          row("我的评价", "userCenter_evaluation"), row("我的卡券", "userCenter_card"),
          row("我的收货地址", "userCenter_address")}},
        {2,
         {row("通知消息", "userCenter_news"), row("设置", "userCenter_setup"),
          row("邀请", "userCenter_yaoqing")}},
    };

    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("mTableView"));
    m_tableView->setGeometry(0, kTableTop, frame.width(), frame.height() - kTableTop);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Below its last row the list is the panel's dark, down to the foot of the screen.
    m_tableView->setBackgroundColor(UserCenterLook::kOddRow);
    m_tableView->setRowHeight(rowHeight());
    m_tableView->registerCellFactory(UserCenter_1Cell::kReuseIdentifier, [] { return new UserCenter_1Cell; });
    m_tableView->registerCellFactory(UserCenter_2Cell::kReuseIdentifier, [] { return new UserCenter_2Cell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

// Exact heights are matched; any other height gets 44. On a screen of 568 the nine rows take 378
// points and the two gaps 10, so 388 fit into the 428 below the head.
qreal FEPopView::rowHeight() {
    switch (Screen::height()) {
    case 480:
        return 30;
    case 568:
        return 42;
    default:
        return 44;
    }
}

void FEPopView::updateJinEWithString(const QString& text) {
    reloadRowData(text, IndexPath::forRow(0, 0));
}

void FEPopView::updateJiFenWithString(const QString& text) {
    reloadRowData(text, IndexPath::forRow(0, 0));
}

// forRow takes the row first and the section second: (0, 1) is the first row of section 1.
void FEPopView::updateDingDanWithString(const QString& text) {
    reloadRowData(text, IndexPath::forRow(0, 1));
}

void FEPopView::updateGouWuCheWithString(const QString& text) {
    reloadRowData(text, IndexPath::forRow(1, 1));
}

void FEPopView::updateXiaoXiWithString(const QString& text) {
    reloadRowData(text, IndexPath::forRow(0, 2));
}

// Writes straight into the visible cell instead of reloading the table, which would blank the
// number again in cellForRowAtIndexPath.
void FEPopView::reloadRowData(const QString& text, const IndexPath& indexPath) {
    TableViewCell* cell = m_tableView->cellForRowAtIndexPath(indexPath);
    // The text is not stored, so an update for a row without a cell is lost.
    if (!cell) return;
    // The cell's class, not the section, decides the style: a menu cell has a badge to switch
    // along with its number, a wallet cell has only the text.
    if (auto* menuCell = qobject_cast<UserCenter_2Cell*>(cell)) {
        const bool empty = isEmptyCount(text);
        menuCell->numberLabel()->setText(empty ? QString() : text);
        menuCell->numberDisBgImageView()->setVisible(!empty);
    } else if (auto* walletCell = qobject_cast<UserCenter_1Cell*>(cell)) {
        QString shown;
        // On row 0 "12.50" becomes "￥12.50"; "0" leaves the label empty, without a lone sign.
        if (!isEmptyCount(text)) shown = indexPath.row == 0 ? QStringLiteral("￥") + text : text;
        walletCell->numberLabel()->setText(shown);
    }
}

int FEPopView::numberOfSections(TableView*) {
    return int(m_dic.size());
}

// A section missing from the map gives an empty list and so no rows.
int FEPopView::numberOfRowsInSection(TableView*, int section) {
    return int(m_dic.value(section).size());
}

TableViewCell* FEPopView::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QVariantMap record = m_dic.value(indexPath.section).value(indexPath.row).toMap();
    const QString name = record.value(QStringLiteral("name")).toString();
    if (indexPath.section == 0) {
        // The static cast relies on the factory registered in the constructor under the same
        // identifier; change both together.
        auto* cell = static_cast<UserCenter_1Cell*>(
            tableView->dequeueReusableCellWithIdentifier(UserCenter_1Cell::kReuseIdentifier, indexPath));
        cell->nameLabel()->setText(name);
        cell->numberLabel()->setText(QString());
        return cell;
    }
    auto* cell = static_cast<UserCenter_2Cell*>(
        tableView->dequeueReusableCellWithIdentifier(UserCenter_2Cell::kReuseIdentifier, indexPath));
    cell->nameLael()->setText(name);
    cell->pImageView()->setPixmap(Image::named(record.value(QStringLiteral("imageName")).toString()));
    // A reused cell can still carry another row's number and badge, so both are cleared here.
    cell->numberLabel()->setText(QString());
    cell->numberDisBgImageView()->hide();
    return cell;
}

std::optional<qreal> FEPopView::heightForHeaderInSection(TableView*, int section) {
    return section == 0 ? 0 : kSectionGapHeight;
}

// Each call makes a new widget without a parent and hands it to the table. It is filled with the
// panel's own colour, so it reads as a gap between the sections.
QWidget* FEPopView::viewForHeaderInSection(TableView*, int section) {
    if (section == 0) return nullptr;
    auto* header = new QWidget;
    header->resize(Screen::width(), int(kSectionGapHeight));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, UserCenterLook::kOddRow);
    header->setPalette(palette);
    return header;
}

// Stripes section 1 alone: rows 0, 2 and 4 get the even colour, rows 1 and 3 the odd one.
void FEPopView::willDisplayCell(TableView*, TableViewCell* cell, const IndexPath& indexPath) {
    if (indexPath.section != 1) return;
    cell->setBackgroundColor(indexPath.row % 2 == 0 ? UserCenterLook::kEvenRow : UserCenterLook::kOddRow);
}

// The selection is removed before the block runs, so the row is no longer marked when the owner
// opens a page.
void FEPopView::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (m_didSelectRowBlock) m_didSelectRowBlock(indexPath);
}

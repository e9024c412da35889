/*
 * Adapts the shared card list page to expired cards by overriding its hooks for the row, the empty
 * list, refusals and button taps. The base class owns the table.
 */
#include "PVSXiaoTableController.h"

#include "CardRecord.h"
#include "CardRows.h"
#include "PVKashixiaoViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"

PVSXiaoTableController::PVSXiaoTableController(QObject* parent)
    : CardListPage(QStringLiteral("SXtableView"), parent) {}

void PVSXiaoTableController::viewDidLoad() {
    CardListPage::viewDidLoad();
    setTitle(kTitle);
}

TableViewCell* PVSXiaoTableController::cardRow(TableView* tableView, const IndexPath& indexPath,
                                               const QVariantMap& card) {
    return CardRows::expiredRow(tableView, indexPath, card);
}

// Only a first page served without cards says so; a null list shows nothing.
bool PVSXiaoTableController::showsNoCards(bool nullList, bool firstPageServed) const {
    return !nullList && firstPageServed;
}

// Over the whole page, head bar included.
void PVSXiaoTableController::showNoCards() {
    showFailure(0, 0, kNoCards);
}

// A refused first page puts the message in the failure panel; a refused later page shows a passing
// error, worded by whether the code is Message.
void PVSXiaoTableController::refused(int code, bool firstPage) {
    if (firstPage) {
        showFailure(0, 0, QStringLiteral("数据异常"));
        return;
    }
    ProgressHUD::showError(code == ReplyEnvelope::Message ? QStringLiteral("暂无更多数据")
                                                          : QStringLiteral("获取失败"));
}

void PVSXiaoTableController::buttonClickIndex(int tag) {
    // A tag without a card opens nothing.
    const std::optional<QVariantMap> card = cardAt(tag);
    if (!card) return;
    auto* detail = new PVKashixiaoViewController;
    // The id is handed over before the push, so the detail page has it when it appears.
    detail->setCardCidStr(Values::textOrEmpty(*card, "id"));
    pushAnimated(detail);
}

void PVSXiaoTableController::webButtonDone(const QVariant& url) {
    // An empty string leaves the table alone; any other value, even one that is not a string,
    // reloads it.
    if (url.typeId() == QMetaType::QString && url.toString().isEmpty()) return;
    table()->reloadData();
}

/*
 * Adapts the shared card list to cards that are still valid. The base class supplies the table and
 * the card lookup, while the overrides here choose the row type, the texts for an empty list or a
 * refused request, and the page opened from a row. A row's button arrives in buttonClickIndex with
 * its tag, which is resolved to a card, and the kind of that card selects the detail page. A
 * button in the navigation bar leads to a separate list.
 */
#include "PVKatableViewController.h"

#include "CardRecord.h"
#include "CardRows.h"
#include "PVKaXiangViewController.h"
#include "PVLKSXViewController.h"
#include "PVSXiaoTableController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "ui/Bootstrap.h"

namespace {
const QColor kExpiredTitle(48, 32, 28);
} // namespace

PVKatableViewController::PVKatableViewController(QObject* parent)
    : CardListPage(QStringLiteral("kaTableView"), parent) {}

QString PVKatableViewController::intervalSinceNow(const QString& last, const QString& now) {
    return CardRecord::intervalSinceNow(last, now);
}

void PVKatableViewController::viewDidLoad() {
    CardListPage::viewDidLoad();
    auto* expired = new QPushButton(QStringLiteral("已失效"));
    expired->setObjectName(QStringLiteral("SXbutton"));
    expired->setFixedSize(50, 24);
    expired->setFocusPolicy(Qt::NoFocus);
    expired->setFont(Font::systemFontOfSize(13));
    QPalette palette = expired->palette();
    palette.setColor(QPalette::ButtonText, kExpiredTitle);
    expired->setPalette(palette);
    Bootstrap::addDefaultStyleWithHighlighted(expired, true, 2, kExpiredTitle);
    connect(expired, &QPushButton::clicked, this, &PVKatableViewController::SXbuttonClick);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(expired, this));
    setTitle(kTitle);
}

TableViewCell* PVKatableViewController::cardRow(TableView* tableView, const IndexPath& indexPath,
                                                const QVariantMap& card) {
    return CardRows::validRow(tableView, indexPath, card);
}

// Ignores both arguments, so the message for no cards is allowed in every case the base class asks
// about.
bool PVKatableViewController::showsNoCards(bool, bool) const {
    return true;
}

// Below the head bar, which stays usable.
void PVKatableViewController::showNoCards() {
    showFailure(kHeadHeight, 0, kNoCards);
}

// The code plays no part, only the page. A refused first page also puts up the failure panel; for
// a later page the HUD message is enough, and the rows already loaded stay in view.
void PVKatableViewController::refused(int, bool firstPage) {
    if (firstPage) {
        ProgressHUD::showError(QStringLiteral("数据异常"));
        showFailure(0, 1, QStringLiteral("请重新加载"));
        return;
    }
    ProgressHUD::showError(QStringLiteral("暂无更多数据"));
}

void PVKatableViewController::buttonClickIndex(int tag) {
    table()->reloadData();
    const std::optional<QVariantMap> card = cardAt(tag);
    // A tag that no longer matches a card opens nothing.
    if (!card) return;
    const QString expiry = CardRecord::expiryTag(*card);
    const QString cid = Values::textOrEmpty(*card, "id");
    if (CardRecord::kindOf(*card) == CardRecord::Kind::Gift) {
        // The tag and id are set before the push, because the detail page reads the tag when it
        // fills its labels.
        auto* detail = new PVLKSXViewController;
        detail->setQixTime(expiry);
        detail->setCardCidStr(cid);
        pushAnimated(detail);
        return;
    }
    auto* detail = new PVKaXiangViewController;
    detail->setQixStr(expiry);
    detail->setCardCidStr(cid);
    pushAnimated(detail);
}

void PVKatableViewController::SXbuttonClick() {
    pushAnimated(new PVSXiaoTableController);
}

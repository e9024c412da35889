/*
 * Stacks a title strip and a product grid under a subclass's content and sizes the container to
 * hold them. viewDidLoad creates the grid without a parent; reLayoutViews creates the strip, hangs
 * both in the container and adds up their heights in m_runningHeight. The grid takes its item
 * count, cell contents and taps from m_datas, which setDatas replaces without reloading, so a
 * reload or a layout pass has to follow it.
 */
#include "NLMainTableViewController.h"

#include "LSShopViewController.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"

#include <QMarginsF>
#include <cmath>

namespace {
const int kStripGap = 5;
const int kMainRowHeight = 98;
} // namespace

// Each product counts 98 points and one more is added: 3 products give 4 × 98 = 392, 4 give 490.
int NLMainTableViewController::gridHeight(qsizetype count) {
    return count > 0 ? static_cast<int>(count + 1) * kMainRowHeight : 0;
}

// The 14 points cover the two side insets of 5 and the gap of 3 between the columns, with 1 to
// spare: at a width of 375 an item is 180.5 wide, and two of them with insets and gap take 374.
// The insets and the gap are set in viewDidLoad and must change together with this.
QSizeF NLMainTableViewController::itemSize() {
    return QSizeF((Screen::width() - 14) / 2.0, kItemHeight);
}

NLMainTableViewController::NLMainTableViewController(QObject* parent)
    : LSBaseViewController(parent) {}

NLMainTableViewController::~NLMainTableViewController() {
    m_scrollView1.clear();
    m_likeVew.clear();
    m_likeHeightConstraint.clear();
    // Until its first placement the grid belongs to no view.
    if (m_collectionView && !m_collectionView->parentWidget()) delete m_collectionView.data();
}

void NLMainTableViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    auto* layout = new CollectionViewFlowLayout;
    layout->setItemSize(itemSize());
    layout->setMinimumLineSpacing(5);
    layout->setMinimumInteritemSpacing(3);
    layout->setSectionInset(QMarginsF(5, 0, 5, 50));
    auto* grid = new CollectionView(layout);
    grid->setObjectName(QStringLiteral("likeCollectionView"));
    // A provisional frame; reLayoutViews sets the real one once there are products.
    const QSize window = Window::keyWindow() ? Window::keyWindow()->size() : Screen::size();
    grid->setGeometry(0, 0, window.width(), window.height());
    Tag::set(grid, kGridTag);
    grid->setDataSource(this);
    grid->setDelegate(this);
    grid->setAlwaysBounceVertical(true);
    grid->setBackgroundColor(QColor(248, 248, 248));
    grid->registerCellFactory(kCellIdentifier, [] {
        return static_cast<CollectionViewCell*>(
            Nib::load<LSViewBottomCell>(QLatin1String(LSViewBottomCell::kNibName)));
    });
    grid->setScrollEnabled(false);
    m_collectionView = grid;
}

void NLMainTableViewController::reLayoutViews() {
    if (!m_collectionView) return;
    const int width = isViewLoaded() ? view()->width() : Screen::width();
    const int stripY = static_cast<int>(std::lround(m_scrollContentSize)) + kStripGap;
    // The first pass creates the strip, and later ones move it only when one of the two flags is
    // set. Otherwise it stays put even if m_scrollContentSize has changed, and the sum starts from
    // its bottom edge. Each branch sets m_runningHeight afresh, so repeated passes do not add the
    // grid's height twice.
    if (!m_pullFreshView) {
        m_pullFreshView = new NLPullUpRefreshView(QRect(0, stripY, width, NLPullUpRefreshView::kHeight));
        m_pullFreshView->setObjectName(QStringLiteral("pullFreshView"));
        m_runningHeight = m_scrollContentSize + kStripGap + NLPullUpRefreshView::kHeight;
    } else if (m_isPVCSCtrl || m_isShopCtrl) {
        m_pullFreshView->setGeometry(0, stripY, width, NLPullUpRefreshView::kHeight);
        m_runningHeight = m_scrollContentSize + kStripGap + NLPullUpRefreshView::kHeight;
    } else {
        m_runningHeight = m_pullFreshView->geometry().y() + m_pullFreshView->height();
    }
    // The container may be set after the strip was created, so the first pass that finds one hangs
    // the strip in it. Qt hides a widget that gets a new parent, hence the show().
    if (!m_pullFreshView->parentWidget() && m_likeVew) {
        m_pullFreshView->setParent(m_likeVew);
        m_pullFreshView->show();
    }
    // A grid sitting directly in the outer content is taken out first. It comes back, into
    // likeVew, only when there are products; until then it has no parent and the destructor has to
    // delete it.
    QWidget* outerContent = m_scrollView1 ? m_scrollView1->contentView() : nullptr;
    if (outerContent && m_collectionView->parentWidget() == outerContent)
        m_collectionView->setParent(nullptr);
    const int height = gridHeight(m_datas.size());
    if (!m_datas.isEmpty() && m_likeVew) {
        m_collectionView->setGeometry(0, static_cast<int>(std::lround(m_runningHeight)), width, height);
        if (m_collectionView->parentWidget() != m_likeVew) {
            m_collectionView->setParent(m_likeVew);
            m_collectionView->show();
        }
    }
    m_collectionView->reloadData();
    // With a content height of 600 and 3 products the strip starts at 605 and the container ends
    // 392 below the strip; without products it ends at the strip's bottom edge.
    m_runningHeight += height;
    if (m_likeHeightConstraint) m_likeHeightConstraint->setConstant(m_runningHeight);
}

void NLMainTableViewController::pushToShopCtrl(const QVariantMap& product, const IndexPath& indexPath) {
    Q_UNUSED(indexPath);
    auto* page = new LSShopViewController;
    page->setProductTypeCode(product.value(QStringLiteral("productTypeCode")).toString());
    page->setShopType(LSShopViewController::kNormalProduct);
    page->setProductId(product.value(QStringLiteral("productId")));
    page->setActivitiesId(product.value(QStringLiteral("activitiesId")));
    page->setSkuCode(product.value(QStringLiteral("skuCode")));
    page->setHidesBottomBarWhenPushed(true);
    page->setReflushMallDataBlock(m_reflushMallDataNeedBlock);
    // The page has no other owner yet, so without a navigation stack to take it, it is deleted
    // here.
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

int NLMainTableViewController::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(section);
    return static_cast<int>(m_datas.size());
}

CollectionViewCell* NLMainTableViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                      const IndexPath& indexPath) {
    CollectionViewCell* cell =
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    // value() yields an invalid variant for an index past the list, so the cell is then filled
    // from an empty map.
    if (auto* product = qobject_cast<LSViewBottomCell*>(cell))
        product->showWithDatas(m_datas.value(indexPath.item()).toMap());
    return cell;
}

void NLMainTableViewController::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                         const IndexPath& indexPath) {
    collectionView->deselectItemAtIndexPath(indexPath, true);
    // The grid can still show items of an earlier, longer list until it is reloaded, so the index
    // is checked before at(), which requires a valid one.
    if (indexPath.item() < 0 || indexPath.item() >= m_datas.size()) return;
    pushToShopCtrl(m_datas.at(indexPath.item()).toMap(), indexPath);
}

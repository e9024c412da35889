/*
 * Shows a list of merchants as a paged carousel with a caption, acting as data source and delegate
 * of its own PagedFlowView. Setting the list changes nothing on screen by itself; reload has to
 * follow, which makes the flow view load again and resets the caption. Scrolling takes the caption
 * from the same list, and a tap looks the merchant up by page index and opens its page through
 * openMerchant, which is static and so needs no view.
 */
#include "AutoShowView.h"

#include "mall/catalog/merchant/CS_containerViewController.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "ui/SharedScenes.h"

#include <QLabel>
#include <QUrl>

AutoShowView::AutoShowView(ViewController* owner, const QRect& frame, QWidget* parent)
    : QWidget(parent)
    , m_ownerViewController(owner) {
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("AutoShowView { background: white; }"));
    initialize();
}

AutoShowView::~AutoShowView() = default;

// The band is laid out from the screen width, not from the frame. At a width of 375 the carousel
// lies at y 15 with height 135, and the caption at y 165, which is 15 below the carousel's end at
// 150.
void AutoShowView::initialize() {
    const double width = Screen::width();
    auto* flow = new PagedFlowView(this);
    flow->setObjectName(QStringLiteral("merchantFlowView"));
    flow->setStyleSheet(QStringLiteral("PagedFlowView { background: white; }"));
    flow->setDataSource(this);
    flow->setDelegate(this);
    flow->setMinimumPageScale(0.75);
    flow->setGeometry(0, qRound(width * 0.04), qRound(width), qRound(width * 0.36));
    m_pageFlowView = flow;

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("merchantNameLabel"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Font::systemFontOfSize(14));
    label->setGeometry(0, qRound(width * 0.44), qRound(width), 20);
    m_indicateLabel = label;
}

void AutoShowView::reload() {
    m_pageFlowView->reloadData();
    // The caption names the first merchant; with none it names nobody (no earlier list's).
    m_indicateLabel->setText(m_imageArray.isEmpty() ? QString() : nameOf(0));
}

QString AutoShowView::nameOf(int index) const {
    return Values::text(m_imageArray.value(index).toMap(), "merchantName");
}

int AutoShowView::numberOfPagesInFlowView(PagedFlowView*) {
    return static_cast<int>(m_imageArray.size());
}

// A page is as tall as the flow view itself: 225 by 135 at a width of 375.
QSize AutoShowView::sizeForPageInFlowView(PagedFlowView*) {
    const double width = Screen::width();
    return QSize(qRound(width * 0.6), qRound(width * 0.36));
}

// Size and corners are set only on a new cell, but the picture on every call, because a reused
// cell still carries the one of the page it served before.
PagedFlowViewCell* AutoShowView::cellForPageAtIndex(PagedFlowView* flowView, int index) {
    PagedFlowViewCell* cell = flowView->dequeueReusableCell();
    if (!cell) {
        cell = new PagedFlowViewCell(flowView);
        cell->setGeometry(QRect(QPoint(0, 0), sizeForPageInFlowView(flowView)));
        cell->setCornerRadius(4);
    }
    // The picture path follows the image server's address directly; an empty path keeps the
    // placeholder.
    const QString path = Values::text(m_imageArray.value(index).toMap(), "img");
    const QPixmap placeholder = Image::named(kPlaceholder);
    if (path.isEmpty())
        cell->mainImageView()->setPixmap(placeholder);
    else
        RemoteImageLoader::shared()->setImageWithURL(cell->mainImageView(),
                                                     QUrl(ServerAddress::imageServer() + path), placeholder);
    return cell;
}

void AutoShowView::didScrollToPage(int pageIndex, PagedFlowView*) {
    m_indicateLabel->setText(nameOf(pageIndex));
    Log::write(QStringLiteral("ViewController 滚动到了第%1页").arg(pageIndex));
}

// The page index starts at 0 and the logged number at 1. The owner pointer reads as null once the
// owner is gone, which openMerchant allows for.
void AutoShowView::didSelectCell(PagedFlowViewCell*, int pageIndex) {
    Log::write(QStringLiteral("点击了第%1张图").arg(pageIndex + 1));
    openMerchant(m_ownerViewController, m_imageArray.value(pageIndex).toMap());
}

void AutoShowView::openMerchant(ViewController* owner, const QVariantMap& merchant) {
    auto* page = qobject_cast<CS_containerViewController*>(Storyboard::instantiate(SharedScenes::kMerchant));
    if (!page) return;
    page->setStoreId(merchant.value(QStringLiteral("merchantId")));
    page->setTitleStr(Values::text(merchant, "merchantName"));
    page->setCategoryId(QStringLiteral(""));
    page->setStoreStatus(merchant.value(QStringLiteral("status")));
    // Without a navigation stack nobody takes the new page over, so it is deleted here.
    if (owner && owner->navigationController())
        owner->navigationController()->pushViewController(page, true);
    else
        page->deleteLater();
}

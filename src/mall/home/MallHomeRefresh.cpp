#include "MallHomeRefresh.h"

#include "LSShopGoodsViewController.h"
#include "net/FailedRequest.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "shell/LSGetHotClass.h"
#include "store/UserInfoHelper.h"

MallHomeRefresh::MallHomeRefresh(LSShopGoodsViewController* page)
    : QObject(page)
    , m_page(page) {}

void MallHomeRefresh::reloadAll() {
    if (!m_page) return;
    m_page->setScrollContentSize(0);
    m_page->getAdvertiseImageIsFirst(false);
    m_page->getNeedData();
    m_page->getTemplateDatas();
}

void MallHomeRefresh::pulled() {
    if (!m_page) return;
    m_page->setScrollContentSize(0);
    QPointer<MallHomeRefresh> self(this);
    Timer::after(LSShopGoodsViewController::kEndRefreshSeconds, this, [self] {
        if (self && self->m_page) self->m_page->homeEndRefreshing();
    });
    m_page->getAdvertiseImageIsFirst(false);
    m_page->getNeedData();
    m_page->getTemplateDatas();
}

void MallHomeRefresh::endRefreshing() {
    ScrollView* scroller = m_page ? m_page->scroller() : nullptr;
    if (!scroller) return;
    if (RefreshHeader* header = scroller->refreshHeader(); header && header->isRefreshing())
        header->endRefreshing();
}

void MallHomeRefresh::loadSuggestions() {
    const QVariantMap fields{{QStringLiteral("villageId"), UserInfoHelper::share()->getSelectVillageId()},
                             {QStringLiteral("recommendType"), LSShopGoodsViewController::kInterested}};
    QPointer<LSShopGoodsViewController> page(m_page);
    LSGetHotClass::getAllActivity(fields, [page](const QVariant& reply, const FailedRequest&) {
        if (!page) return;
        if (!reply.isValid()) {
            page->setDatas({});
        } else {
            const QVariantMap envelope = reply.toMap();
            const qint64 code = Numbers::saturatedInteger(envelope.value(QStringLiteral("code")));
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (code == 200) {
                if (data.typeId() != QMetaType::QVariantMap) return; // nothing changes
                const QVariant list = data.toMap().value(QStringLiteral("resultList"));
                page->setDatas(list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList());
            } else {
                page->setDatas({});
            }
        }
        if (page->scrollView2()) page->scrollView2()->reloadData();
        page->reLayoutViews();
    });
}

/*
 * Starts the mall home's three loads and, for the suggested products, also applies the reply. Both
 * reloadAll and pulled end in loadAll, and only pulled arms the timer that closes the refresh.
 * Each load handles its own reply, so nothing here may count on the order in which they come.
 */
#include "MallHomeRefresh.h"

#include "MallAdverts.h"
#include "MallHomeHost.h"
#include "MallTemplateStack.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "shell/LSGetHotClass.h"

MallHomeRefresh::MallHomeRefresh(MallHomeHost* host, MallAdverts* adverts, MallTemplateStack* templates)
    : QObject(host->homePage())
    , m_host(host)
    , m_page(host->homePage())
    , m_adverts(adverts)
    , m_templates(templates) {}

void MallHomeRefresh::reloadAll() {
    if (!m_page) return;
    loadAll();
}

void MallHomeRefresh::pulled() {
    if (!m_page) return;
    QPointer<MallHomeRefresh> self(this);
    // Armed before the loads start, so the refresh ends even if no reply comes. If a reply has
    // ended it sooner, endRefreshing finds no refresh running and does nothing.
    Timer::after(kEndRefreshSeconds, this, [self] {
        if (self && self->m_page) self->endRefreshing();
    });
    loadAll();
}

// Uses m_page without a test of its own: both callers check it first.
void MallHomeRefresh::loadAll() {
    m_page->setScrollContentSize(0);
    if (m_adverts) m_adverts->load();
    loadSuggestions();
    if (m_templates) m_templates->load();
}

void MallHomeRefresh::endRefreshing() {
    ScrollView* scroller = m_page ? m_host->scroller() : nullptr;
    if (!scroller) return;
    if (RefreshHeader* header = scroller->refreshHeader(); header && header->isRefreshing())
        header->endRefreshing();
}

void MallHomeRefresh::loadSuggestions() {
    const QVariantMap fields =
        IdentityFields::mallVillageNow({{QStringLiteral("recommendType"), kInterested}});
    QPointer<NLMainTableViewController> page(m_page);
    // The callback holds the page alone and uses no member of this object, so guarding the page is
    // enough.
    LSGetHotClass::getAllActivity(fields, [page](const QVariant& reply, const FailedRequest&) {
        if (!page) return;
        // An invalid reply or a code other than 200 empties the grid, while a 200 whose data is
        // not a map returns before the reload and leaves the products as they are.
        if (!reply.isValid()) {
            page->setDatas({});
        } else {
            const QVariantMap envelope = reply.toMap();
            const qint64 code = Numbers::saturatedInteger(envelope.value(QStringLiteral("code")));
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (code == 200) {
                if (data.typeId() != QMetaType::QVariantMap) return; // nothing changes
                const QVariant list = data.toMap().value(QStringLiteral("resultList"));
                page->setDatas(Values::list(list));
            } else {
                page->setDatas({});
            }
        }
        // The order matters: the products are set, the grid reloads from them, and the page is
        // laid out last.
        if (page->scrollView2()) page->scrollView2()->reloadData();
        page->reLayoutViews();
    });
}

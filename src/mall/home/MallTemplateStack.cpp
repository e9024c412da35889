/*
 * Builds the column of template views in m_container, one below the other in the order of the
 * records. load fetches the records, and show takes the old views out and adds a view for each
 * known template. The page's scrollContentSize is the running height: add places a view below it
 * and then raises it. It must therefore be 0 before the first add, and reLayoutViews comes after
 * the last one, when the height is final.
 */
#include "MallTemplateStack.h"

#include "LSAdvertiseNetHelper.h"
#include "LSTemplateViewA.h"
#include "LSTemplateViewB.h"
#include "LSTemplateViewC.h"
#include "LSTemplateViewD.h"
#include "LSTemplateViewE.h"
#include "MallHomeHost.h"
#include "net/FailedRequest.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Templates A to D share the base LSTemplateTileView, and E is tested by itself. Other children of
// the container fail both casts, so takeOut leaves them alone.
bool isTemplateView(const QWidget* view) {
    return qobject_cast<const LSTemplateTileView*>(view) || qobject_cast<const LSTemplateViewE*>(view);
}
} // namespace

// Doubles as the test for a known template: add skips a record whose number has no gap here.
std::optional<int> MallTemplateStack::gapAbove(const QString& templateNum) {
    if (templateNum == QLatin1String("temp00")) return 13;
    static const QStringList tiled = {QStringLiteral("temp01"), QStringLiteral("temp02"),
                                      QStringLiteral("temp03"), QStringLiteral("temp04")};
    if (tiled.contains(templateNum)) return 5;
    return std::nullopt;
}

MallTemplateStack::MallTemplateStack(MallHomeHost* host)
    : QObject(host->homePage())
    , m_host(host)
    , m_page(host->homePage()) {}

QList<QWidget*> MallTemplateStack::views() const {
    QList<QWidget*> views;
    if (!m_container) return views;
    for (QWidget* child : m_container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (isTemplateView(child)) views << child;
    // Children are not promised in order of position, so sorting by y gives the views from top to
    // bottom.
    std::sort(views.begin(), views.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return views;
}

void MallTemplateStack::load() {
    QPointer<MallTemplateStack> self(this);
    LSAdvertiseNetHelper::getTemplateDatas(
        0,
        [self](const QVariant& reply) {
            if (!self || !self->m_page) return;
            self->m_host->homeEndRefreshing();
            LSRequestObj::defaultHelper()->endRef(self->m_host->scroller(), 0);
            const QVariantMap envelope = reply.toMap();
            if (Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200")) {
                // An error code empties the stack just as a failed request does.
                self->clear();
                return;
            }
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (data.typeId() != QMetaType::QVariantMap) return; // the templates shown stay
            self->show(LSADImage::recordsFromList(data.toMap().value(QStringLiteral("resultList"))));
        },
        [self](const FailedRequest&) {
            if (!self || !self->m_page) return;
            self->clear();
            LSRequestObj::defaultHelper()->endRef(self->m_host->scroller(), 0);
        });
}

void MallTemplateStack::takeOut() {
    // views() returns a list of its own, so taking children out of the container does not disturb
    // the loop. Detaching removes a view from later views() calls at once, while deleteLater keeps
    // the object alive until control is back in the event loop, which matters if one of its own
    // events led here.
    for (QWidget* view : views()) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
}

void MallTemplateStack::show(const QList<LSADImage>& records) {
    takeOut();
    if (!m_page) return;
    m_page->setScrollContentSize(0);
    // With a "temp00" view 150 high and then a "temp01" view 100 high, the first sits at y = 0 +
    // 13 = 13 and raises the size to 163; the second sits at 163 + 5 = 168 and raises it to 268.
    for (const LSADImage& record : records)
        add(record);
    m_page->reLayoutViews();
}

void MallTemplateStack::add(const LSADImage& record) {
    const std::optional<int> gap = gapAbove(record.templateNum);
    // Tested before a view is made, since without a container the view would have no parent to own
    // it.
    if (!gap || !m_container || !m_page) return;
    QWidget* view = nullptr;
    const QString& number = record.templateNum;
    LSTemplateTileView* tiled = nullptr;
    if (number == QLatin1String("temp00")) {
        LSTemplateViewE* picture = LSTemplateViewE::initWithFrame(QRect());
        if (picture) picture->showWithData(record, m_host);
        view = picture;
    } else if (number == QLatin1String("temp01")) {
        // The letters do not follow the numbers: "temp02" is D and "temp03" is C. The last branch
        // can only be "temp04", B, because gapAbove has already turned other numbers away.
        tiled = LSTemplateViewA::initWithFrame(QRect());
    } else if (number == QLatin1String("temp02")) {
        tiled = LSTemplateViewD::initWithFrame(QRect());
    } else if (number == QLatin1String("temp03")) {
        tiled = LSTemplateViewC::initWithFrame(QRect());
    } else {
        tiled = LSTemplateViewB::initWithFrame(QRect());
    }
    if (tiled) {
        // The record goes in before the view is placed, so that the height() read below is that of
        // the filled view.
        tiled->showWithData(record, m_host);
        view = tiled;
    }
    if (!view) return;
    const int windowWidth = Window::keyWindow() ? Window::keyWindow()->width() : Screen::width();
    const int y = static_cast<int>(std::lround(m_page->scrollContentSize())) + *gap;
    view->setGeometry(0, y, windowWidth, view->height());
    view->setParent(m_container);
    // Qt hides a widget when its parent is set, so show() has to come after setParent.
    view->show();
    m_page->setScrollContentSize(m_page->scrollContentSize() + view->height() + *gap);
}

void MallTemplateStack::clear() {
    // The views go even when the page is already gone; only the height and the layout need the
    // page.
    takeOut();
    if (!m_page) return;
    m_page->setScrollContentSize(0);
    m_page->reLayoutViews();
}

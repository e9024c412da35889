/*
 * Flies a shrinking picture of the touched product along an arc to a fixed end point, then reports
 * back. startAnimationandButton finds the row under the touch, copies its picture into a label
 * over the page and runs two animations side by side, one moving the label and one scaling it. The
 * end of the scaling calls the block, removes the label and deletes the object unless it is the
 * shared one. The scaling is started even when no picture was found, so the caller's block does
 * not depend on a hit.
 */
#include "LSSpringAnimation.h"

#include "LSHaoTuanCell.h"
#include "LSHeRecommendsTableViewCell.h"
#include "LSProdcutCollectionCell.h"
#include "LSWanEightCell.h"
#include "LSWeakCollectionViewCell.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "platform/foundation/Singleton.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/ui/animation/NumberAnimation.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/ViewSnapshot.h"

#include <QLabel>

namespace {
constexpr double kSmallScale = 0.1;
constexpr int kTallScreen = 568;
} // namespace

LSSpringAnimation* LSSpringAnimation::shareAnimation() {
    LSSpringAnimation* shared = Singleton<LSSpringAnimation>::instance();
    // Keeps the end of a flight from deleting the instance that the singleton will hand out again.
    shared->m_shared = true;
    return shared;
}

// An object made this way deletes itself after its flight, so it has to be created with new and
// not used once the block has run.
LSSpringAnimation::LSSpringAnimation(ViewController* vc, ScrollView* scroller)
    : m_vc(vc)
    , m_scroller(scroller) {}

QPointF LSSpringAnimation::endPoint() {
    return {kEndX, Screen::height() >= kTallScreen ? 544.0 : 456.0};
}

// A third of the way across and 400 points above the middle height, which makes the path rise
// before it falls. From (60, 300) to (160, 544) it gives about (93, 22).
QPointF LSSpringAnimation::controlPoint(const QPointF& start, const QPointF& end) {
    return {start.x() + (end.x() - start.x()) / 3, start.y() + (end.y() - start.y()) * 0.5 - 400};
}

// A null or unknown cell gives null, as qobject_cast passes null through. Three of the kinds also
// set m_slate, the scale at the flight's end, so this has to run before the scaling is added.
QWidget* LSSpringAnimation::getCellImageForCell(QWidget* cell) {
    if (auto* row = qobject_cast<LSShopCell*>(cell)) return row->viewImageViewBack();
    if (auto* item = qobject_cast<LSWeakCollectionViewCell*>(cell)) return item->imageView();
    if (auto* row = qobject_cast<LSHeRecommendsTableViewCell*>(cell)) {
        m_slate = kSmallScale;
        return row->imageViewShop();
    }
    if (auto* item = qobject_cast<LSProdcutCollectionCell*>(cell)) return item->imgView();
    if (auto* row = qobject_cast<LSHaoTuanCell*>(cell)) {
        m_slate = kSmallScale;
        return row->goodImage();
    }
    if (auto* row = qobject_cast<LSWanEightCell*>(cell)) {
        m_slate = kSmallScale;
        return row->productImageView();
    }
    return nullptr;
}

QPixmap LSSpringAnimation::screenImageForViewController(QWidget* view, const QSize& size) {
    return ViewSnapshot::opaqueImage(view, size);
}

QWidget* LSSpringAnimation::rowUnderTouch(const TouchEvent& event) {
    if (!m_scroller || !event.isValid()) return nullptr;
    // The touch in the list's content coordinates, where its rows are.
    const QPointF point = event.locationInView(m_scroller->contentView());
    if (auto* table = qobject_cast<TableView*>(m_scroller)) {
        m_indexPath = table->indexPathForRowAtPoint(point);
        return m_indexPath.isValid() ? table->cellForRowAtIndexPath(m_indexPath) : nullptr;
    }
    if (auto* grid = qobject_cast<CollectionView*>(m_scroller)) {
        m_indexPath = grid->indexPathForItemAtPoint(point);
        return m_indexPath.isValid() ? grid->cellForItemAtIndexPath(m_indexPath) : nullptr;
    }
    return nullptr;
}

// The label lives in this outer view because a child widget is clipped to its parent; inside the
// list it would vanish at the list's edge.
QWidget* LSSpringAnimation::container() const {
    if (!m_vc) return nullptr;
    if (NavigationController* navigation = m_vc->navigationController()) return navigation->view();
    return m_vc->view()->window();
}

void LSSpringAnimation::startAnimationandButton(QWidget* button, const TouchEvent& event, Block block) {
    Q_UNUSED(button);
    QWidget* over = container();
    QWidget* imageView = getCellImageForCell(rowUnderTouch(event));
    if (imageView && over && !imageView->size().isEmpty()) {
        // Goes through global coordinates, which works without the picture being a descendant of
        // the container.
        m_startRect = QRect(over->mapFromGlobal(imageView->mapToGlobal(QPoint(0, 0))), imageView->size());
        m_snapshot = new QLabel(over);
        m_snapshot->setObjectName(QStringLiteral("springSnapshot"));
        m_snapshot->setScaledContents(true);
        // Lets touches through to the page while the picture is in flight.
        m_snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_snapshot->setGeometry(m_startRect);
        m_snapshot->setPixmap(screenImageForViewController(imageView, m_startRect.size()));
        m_snapshot->show();
        m_snapshot->raise();

        const QPointF start = QRectF(m_startRect).center();
        m_path = QPainterPath(start);
        m_path.quadTo(controlPoint(start, endPoint()), endPoint());
        KeyframeAnimation::animateAlongPath(m_snapshot, m_path, kDuration,
                                            KeyframeAnimation::RotationMode::None, {}, QEasingCurve::OutQuad);
    }

    // The shrink, on the platform's default curve; its end ends the flight.
    const QSize full = m_startRect.size();
    NumberAnimation::add(
        this, kScaleKey, 1.0, m_slate, kDuration,
        [this, full](double scale) {
            if (!m_snapshot) return;
            // resize keeps the top left corner, so the centre is read before and restored after.
            // That lets the shrink run together with the move along the path.
            const QPoint centre = Animation::currentCenter(m_snapshot);
            // Scales from the size at the start, not from the last step: 100 × 80 at 0.1 gives 10
            // × 8. The lower bound of 1 keeps the label from becoming empty.
            m_snapshot->resize(qMax(1, qRound(full.width() * scale)), qMax(1, qRound(full.height() * scale)));
            Animation::setCenter(m_snapshot, centre);
        },
        [this, block = std::move(block)](bool) {
            if (block) block(nullptr, true, nullptr);
            if (m_snapshot) m_snapshot->deleteLater();
            // deleteLater waits for the event loop, so the object is still there while this
            // callback finishes.
            if (!m_shared) deleteLater();
        },
        QEasingCurve::InOutQuad);
}

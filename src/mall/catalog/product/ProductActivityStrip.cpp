/*
 * Builds the sale's widgets over the product pictures, hidden at first, and gives the page small
 * switches for them. The page picks what shows; this object keeps the countdown fitted to the
 * strip's right end and reports when it runs out. Placement is redone from an event filter on the
 * countdown label, while the other geometry comes from the sizes passed to the constructor. The
 * widgets live in the page's content, not under this object, so they are held by guarded pointers.
 */
#include "ProductActivityStrip.h"

#include "ShopDetailViews.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"

#include <QEvent>

namespace {
// Both the icon's size and its distance from the countdown come from this width, so the two stay
// in step.
constexpr int kTimeIconWidth = 64;
constexpr int kStripMargin = 8;
const QString kStripBackground = QStringLiteral("rgba(0, 0, 0, 0.47)");

void setPicture(QLabel* label, const char* name) {
    label->setPixmap(Image::named(QLatin1String(name)));
}

void paintBackground(QWidget* view, const QString& background) {
    // The selector names the view itself, so its children don't inherit the background. The object
    // name has to be set before this runs.
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(view->objectName(), background));
}
} // namespace

using namespace ShopDetailViews;

ProductActivityStrip::ProductActivityStrip(QWidget* content, int width, int pagerHeight, QObject* parent)
    : QObject(parent) {
    m_activityOverView = namedPanel(content, "activityOverView", QStringLiteral("transparent"));
    m_activityOverView->setGeometry(0, 0, width, pagerHeight);
    m_activityOverImg = picture(m_activityOverView, "activityOverImg",
                                QRect((width - 120) / 2, (pagerHeight - 120) / 2, 120, 120));
    m_activityOverView->hide();

    m_showTimeView = namedPanel(content, "showTimeView", QStringLiteral("transparent"));
    m_showTimeView->setGeometry(0, pagerHeight - kStripHeight, width, kStripHeight);
    m_activityTypeImage = picture(m_showTimeView, "activityTypeImage", QRect(10, 7, 44, 22));
    m_juEndImg = picture(m_showTimeView, "juEndImg", QRect(0, 7, kTimeIconWidth, 22));
    m_willBeginTimeLabel = LSTimeLabelWithDay::initWithCoder(m_showTimeView);
    m_willBeginTimeLabel->setObjectName(QStringLiteral("willBeginTimeLabel"));
    // The countdown grows with a longer day count: the strip is laid out again then.
    m_willBeginTimeLabel->installEventFilter(this);
    placeCountdown();
    m_showTimeView->hide();

    m_threeZheImg = picture(content, "threeZheImg", QRect(width - 76, 12, 60, 60));
    m_threeZheImg->setPixmap(Image::named(QStringLiteral("shopDetail_zheKou")));
    m_onsaleLab = styledLabel(m_threeZheImg, "onsaleLab", 15, QStringLiteral("white"));
    m_onsaleLab->setTextFormat(Qt::RichText);
    m_onsaleLab->setAlignment(Qt::AlignCenter);
    m_onsaleLab->setGeometry(0, 0, 60, 60);
    m_threeZheImg->hide();
}

QString ProductActivityStrip::discountText(const QString& discount) {
    const QString full = discount + QStringLiteral("折");
    // Bold 15 points for all but the last character, bold 12 for the last.
    return QStringLiteral("<b style=\"font-size:15pt\">%1</b><b style=\"font-size:12pt\">%2</b>")
        .arg(full.left(full.size() - 1).toHtmlEscaped(), full.right(1).toHtmlEscaped());
}

void ProductActivityStrip::paintBackgrounds() {
    paintBackground(m_activityOverView, kStripBackground);
    paintBackground(m_showTimeView, kStripBackground);
}

void ProductActivityStrip::showBadge(const char* picture) {
    setPicture(m_activityTypeImage, picture);
    m_activityTypeImage->show();
}

void ProductActivityStrip::hideBadge() {
    m_activityTypeImage->hide();
}

void ProductActivityStrip::setTimeStripShown(bool shown) {
    m_showTimeView->setVisible(shown);
}

bool ProductActivityStrip::timeStripShown() const {
    // Asks about the strip relative to its parent, so the answer is right even while the page
    // itself is not on screen.
    return m_showTimeView && m_showTimeView->isVisibleTo(m_showTimeView->parentWidget());
}

void ProductActivityStrip::setCountdownShown(bool shown) {
    m_willBeginTimeLabel->setVisible(shown);
    m_juEndImg->setVisible(shown);
}

void ProductActivityStrip::setTimeIcon(const char* picture) {
    setPicture(m_juEndImg, picture);
}

void ProductActivityStrip::showOver(const char* picture) {
    setPicture(m_activityOverImg, picture);
    m_activityOverView->show();
}

void ProductActivityStrip::hideOver() {
    m_activityOverView->hide();
}

void ProductActivityStrip::showDiscount(const QString& discount) {
    m_threeZheImg->show();
    m_onsaleLab->setText(discountText(discount));
    Layer::of(m_threeZheImg)->setRotation(kDiscountTurn);
}

void ProductActivityStrip::unturnDiscount() {
    if (m_threeZheImg) Layer::of(m_threeZheImg)->setRotation(0);
}

void ProductActivityStrip::startCountdown(qint64 seconds) {
    // The callback can outlive this object, so it holds a guarded pointer and checks it before
    // emitting.
    const QPointer<ProductActivityStrip> self(this);
    // Remembered before the clamp: with -5 the label starts at 0 and `counts` is false, so its end
    // emits nothing. With 30 the signal comes once the label reports that it finished.
    const bool counts = seconds > 0;
    m_willBeginTimeLabel->startAnmation(qMax<qint64>(0, seconds), [self, counts](bool finished) {
        if (self && finished && counts) Q_EMIT self->countdownRanOut();
    });
}

// The countdown at the strip's right end, as wide as its boxes, and the time icon just before it.
void ProductActivityStrip::placeCountdown() {
    if (!m_willBeginTimeLabel || !m_juEndImg || !m_showTimeView) return;
    // A size hint may be -1 when there is none, and a negative width would push the countdown past
    // the margin.
    const int countdownWidth = qMax(0, m_willBeginTimeLabel->sizeHint().width());
    // On a strip 320 wide with a countdown of 100, x is 320 - 8 - 100 = 212 and the icon starts at
    // 212 - 4 - 64 = 144.
    const int x = m_showTimeView->width() - kStripMargin - countdownWidth;
    m_willBeginTimeLabel->setGeometry(x, 6, countdownWidth, 24);
    m_juEndImg->move(x - 4 - kTimeIconWidth, m_juEndImg->y());
}

bool ProductActivityStrip::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes on to the label, whose own layout needs it.
    if (watched == m_willBeginTimeLabel && event->type() == QEvent::LayoutRequest) placeCountdown();
    return QObject::eventFilter(watched, event);
}

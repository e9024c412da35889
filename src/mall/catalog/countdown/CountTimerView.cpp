/*
 * Lays out a row of boxes for a count of seconds and rewrites their texts on request. buildViews()
 * makes the labels from m_count, called by the factory or by awakeFromNib(), and places each group
 * from the right edge of the one before. showWithCount() then changes the texts and shifts the row
 * when the day text needs more room. Both break a count up with split(), so they agree on the
 * parts.
 */
#include "CountTimerView.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtMath>

namespace {
constexpr int kBoxHeight = 25;
constexpr int kDigitWidth = 13;
constexpr int kMaxBuiltDays = 99;

QFont boxFont() {
    QFont font = Font::systemFontOfSize(14);
    font.setBold(true);
    return font;
}

QString dayText(qint64 days) {
    return QStringLiteral("%1天").arg(days);
}

struct Split {
    qint64 d, h, m, s;
};

// 90061 leaves r = 3661 and gives 1 day, 1 hour, 1 minute and 1 second. Division truncates toward
// zero, so a negative count gives negative parts.
Split split(qint64 count) {
    const qint64 r = count % 86400;
    return {count / 86400, r / 3600, (r % 3600) / 60, (r % 3600) % 60};
}

QLabel* placedLabel(QWidget* parent, const char* name, const QRect& frame, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(frame);
    label->show();
    return label;
}

int rightEdge(const QWidget* box) {
    return int(CountTimerView::maxWidthWithFrame(QRectF(box->geometry())));
}
} // namespace

CountTimerView::CountTimerView(QWidget* parent)
    : QWidget(parent) {}

CountTimerView* CountTimerView::countTimerViewWithFrame(const QRect& frame, qint64 count, QWidget* parent) {
    auto* view = new CountTimerView(parent);
    // The frame must be set before buildViews(), which centres the boxes on the view's height.
    view->setGeometry(frame);
    view->m_count = count;
    view->buildViews();
    return view;
}

void CountTimerView::awakeFromNib() {
    buildViews();
}

QVariantMap CountTimerView::getDaysAndHoursWithCount(qint64 count) {
    const Split parts = split(count);
    return {{QStringLiteral("D"), parts.d},
            {QStringLiteral("H"), parts.h},
            {QStringLiteral("M"), parts.m},
            {QStringLiteral("S"), parts.s}};
}

int CountTimerView::dayWidth(const QString& dayText) {
    // The rectangle is far wider than a day text, so its width does not limit the measurement.
    const QRectF box = QFontMetricsF(boxFont()).boundingRect(QRectF(0, 0, 1e6, kBoxHeight),
                                                             Qt::AlignLeft | Qt::AlignTop, dayText);
    return qCeil(box.width()) + 4;
}

// Meant to run once for a view: another call would add a second set of labels over the first.
void CountTimerView::buildViews() {
    const Split parts = split(m_count);
    const QString days = dayText(qMin<qint64>(parts.d, kMaxBuiltDays));
    const int h = height();
    // Half the height less half a box: a view 45 high puts the boxes at y = 10.
    const int y = qRound(h * 0.5 - 12.5);
    m_dayLabel = placedLabel(this, "dayLabel", QRect(5, y, dayWidth(days), kBoxHeight), days);

    QLabel* before = m_dayLabel;
    // Adds two dots and two digit boxes after `before`, then moves `before` on to the units box.
    // With an edge at 40 the dots go to x = 45, the tens to 52 and the units to 67, and the next
    // pair starts from 80.
    const auto pair = [&](qint64 value, const char* tensName, const char* unitsName, QPointer<QLabel>& tens,
                          QPointer<QLabel>& units) {
        const int edge = rightEdge(before);
        placedLabel(this, "dot", QRect(edge + 5, qRound(h * 0.5 - 3), 2, 2), QString());
        placedLabel(this, "dot", QRect(edge + 5, qRound(h * 0.5 + 3), 2, 2), QString());
        tens = placedLabel(this, tensName, QRect(edge + 12, y, kDigitWidth, kBoxHeight),
                           QString::number(value / 10));
        units = placedLabel(this, unitsName, QRect(rightEdge(tens) + 2, y, kDigitWidth, kBoxHeight),
                            QString::number(value % 10));
        before = units;
    };
    pair(parts.h, "hLabel1", "hLabel2", m_hLabel1, m_hLabel2);
    pair(parts.m, "mLabel1", "mLabel2", m_mLabel1, m_mLabel2);
    pair(parts.s, "sLabel1", "sLabel2", m_sLabel1, m_sLabel2);

    // Runs after all labels exist, so one pass styles the day box, the digits and the dots.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        label->setAlignment(Qt::AlignCenter);
        label->setFont(boxFont());
        label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
        Layer* layer = Layer::of(label);
        layer->setBackgroundColor(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1));
        // The dots are 2 wide and stay square.
        layer->setCornerRadius(label->width() > 5 ? 3 : 0);
        layer->setBorderWidth(0.5);
        layer->setBorderColor(Qt::black);
        layer->setMasksToBounds(true);
    }
}

// Leaves m_count as it is, so count() does not follow the shown value.
void CountTimerView::showWithCount(qint64 count) {
    // The labels are built together, so this one stands for the rest.
    if (!m_dayLabel) return; // not built yet
    const Split parts = split(qMax<qint64>(count, 0));
    const QString days = dayText(parts.d);
    m_dayLabel->setText(days);
    // A shorter text gives zero or less and keeps the width, so the digits do not jump back.
    const int grown = dayWidth(days) - m_dayLabel->width();
    if (grown > 0) {
        m_dayLabel->resize(m_dayLabel->width() + grown, m_dayLabel->height());
        // The dots are direct children as well and keep their distance to the digits.
        for (QWidget* other : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != m_dayLabel) other->move(other->x() + grown, other->y());
    }
    m_hLabel1->setText(QString::number(parts.h / 10));
    m_hLabel2->setText(QString::number(parts.h % 10));
    m_mLabel1->setText(QString::number(parts.m / 10));
    m_mLabel2->setText(QString::number(parts.m % 10));
    m_sLabel1->setText(QString::number(parts.s / 10));
    m_sLabel2->setText(QString::number(parts.s % 10));
}

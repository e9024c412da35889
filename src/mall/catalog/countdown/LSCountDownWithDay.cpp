#include "LSCountDownWithDay.h"

#include "CountDownDigits.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Nib.h"

#include <QLabel>

namespace {
// The nib: "N天" in a box 36 points wide, then hh:mm:ss in digit boxes.
constexpr int kDayWidth = 36;
// The least room beside the day text in its box.
constexpr int kDayPadding = 8;
} // namespace

LSCountDownWithDay::LSCountDownWithDay(QWidget* parent)
    : QWidget(parent) {
    m_labelDay =
        CountDownDigits::makeBox(this, "labelDay", QRect(0, 0, kDayWidth, CountDownDigits::kBoxHeight));
    m_labelDay->setText(QStringLiteral("0天"));
    const int right = CountDownDigits::makeSixBoxes(this, kDayWidth + 4, m_labels);
    resize(right, CountDownDigits::kBoxHeight);
}

LSCountDownWithDay* LSCountDownWithDay::loadFromNib() {
    auto* view = new LSCountDownWithDay;
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

LSCountDownWithDay* LSCountDownWithDay::initWithAnmationsContainDay(int unused) {
    Q_UNUSED(unused);
    auto* view = Nib::load<LSCountDownWithDay>(QLatin1String(kNibName));
    if (!view) return nullptr;
    CountDownDigits::roundLabels(view, 2);
    for (QLabel* label : view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        label->setFont(Font::systemFontOfSize(13));
    return view;
}

void LSCountDownWithDay::startAnmation(qint64 seconds, CountDownAnimation::Completion completion) {
    CountDownAnimation::start(
        this, seconds, [this](double value) { changeNumber(value); }, std::move(completion));
}

void LSCountDownWithDay::changeNumber(double value) {
    getRemainingTime(CountDownAnimation::shownSeconds(value));
}

void LSCountDownWithDay::getRemainingTime(qint64 seconds) {
    m_labelDay->setText(QStringLiteral("%1天").arg(seconds / 86400));
    fitDayBox();
    CountDownDigits::show(m_labels, seconds, (seconds / 3600) % 24);
}

// A day text wider than its box widens the box and moves the digits right by as much; the box
// never narrows again. The view's size hint follows, for the page that places it.
void LSCountDownWithDay::fitDayBox() {
    const int needed = m_labelDay->fontMetrics().horizontalAdvance(m_labelDay->text()) + kDayPadding;
    const int grow = needed - m_labelDay->width();
    if (grow <= 0) return;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != m_labelDay) child->move(child->x() + grow, child->y());
    m_labelDay->resize(needed, m_labelDay->height());
    updateGeometry();
}

QSize LSCountDownWithDay::sizeHint() const {
    return QSize(childrenRect().right() + 1, CountDownDigits::kBoxHeight);
}

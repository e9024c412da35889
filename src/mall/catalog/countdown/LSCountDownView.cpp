/*
 * Runs a countdown in six digit boxes. The constructor places the boxes and sizes the view to
 * them; startAnmation() rounds their corners and starts the count. Each frame then passes through
 * changeNumber() to getRemainingTime(), which writes the digits.
 */
#include "LSCountDownView.h"

#include "CountDownDigits.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"

#include <QLabel>

LSCountDownView::LSCountDownView(QWidget* parent)
    : QWidget(parent) {
    const int right = CountDownDigits::makeSixBoxes(this, 0, m_labels);
    // Part of the nib; the count does not fill it.
    m_labelDay = new QLabel(this);
    m_labelDay->setObjectName(QStringLiteral("labelDay"));
    m_labelDay->hide();
    resize(right, CountDownDigits::kBoxHeight);
}

LSCountDownView* LSCountDownView::loadFromNib() {
    auto* view = new LSCountDownView;
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

LSCountDownView* LSCountDownView::initWithAnmations(int unused) {
    Q_UNUSED(unused);
    return Nib::load<LSCountDownView>(QLatin1String(kNibName));
}

void LSCountDownView::startAnmation(qint64 seconds, CountDownAnimation::Completion completion) {
    // Rounding waits until the start, so a view not yet started keeps square boxes; a repeated
    // start sets the same values again.
    CountDownDigits::roundLabels(this, 1);
    CountDownAnimation::start(
        this, seconds, [this](double value) { changeNumber(value); }, std::move(completion));
}

void LSCountDownView::changeNumber(double value) {
    getRemainingTime(CountDownAnimation::shownSeconds(value));
}

// 90061 seconds show as 25, 01 and 01, since no day is split off.
void LSCountDownView::getRemainingTime(qint64 seconds) {
    // Hours in full: at 100 hours and more only the first two digits show.
    CountDownDigits::show(m_labels, seconds, seconds / 3600);
}

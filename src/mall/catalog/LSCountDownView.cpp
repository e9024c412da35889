#include "LSCountDownView.h"

#include "CountDownDigits.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"

#include <QLabel>

namespace {
// The nib: hh:mm:ss in boxes of 14 × 20 points, two points apart, colons 8 points wide.
constexpr int kBox = 14;
constexpr int kHeight = 20;
constexpr char kNames[6][7] = {"label1", "label2", "label3", "label4", "label5", "label6"};
} // namespace

LSCountDownView::LSCountDownView(QWidget* parent)
    : QWidget(parent) {
    int x = 0;
    for (int i = 0; i < 6; ++i) {
        m_labels[i] = CountDownDigits::makeBox(this, kNames[i], QRect(x, 0, kBox, kHeight));
        x += kBox + 2;
        if (i == 1 || i == 3) {
            CountDownDigits::makeColon(this, QRect(x, 0, 8, kHeight));
            x += 10;
        }
    }
    // Part of the nib; the count does not fill it.
    m_labelDay = new QLabel(this);
    m_labelDay->setObjectName(QStringLiteral("labelDay"));
    m_labelDay->hide();
    resize(x - 2, kHeight);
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
    CountDownDigits::roundLabels(this, 1);
    CountDownAnimation::start(
        this, seconds, [this](double value) { changeNumber(value); }, std::move(completion));
}

void LSCountDownView::changeNumber(double value) {
    getRemainingTime(CountDownAnimation::shownSeconds(value));
}

void LSCountDownView::getRemainingTime(qint64 seconds) {
    // Hours in full: at 100 hours and more only the first two digits show.
    CountDownDigits::show(m_labels, seconds, seconds / 3600);
}

/*
 * Draws a row of hours, minutes and seconds and lets a countdown animation drive it. The
 * constructor lays out the pictures, digits and colons. A start recolours them and then launches
 * the animation, whose values run through changeNumber and getRemainingTime into the three texts.
 */
#include "LSWan8TimeLabel.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"

#include <QLabel>

namespace {
// The nib: three boxes of 26 × 20 points with a colon between them.
constexpr int kBox = 26;
constexpr int kLabelHeight = 20;
// From one box's left edge to the next: 26 + 10 = 36, which leaves a 10-point gap for the colon.
constexpr int kStep = kBox + 10;
} // namespace

LSWan8TimeLabel::LSWan8TimeLabel(QWidget* parent)
    : QWidget(parent) {
    const char* names[3] = {"hourLabel", "minuteLabel", "secondLabel"};
    QPointer<QLabel>* fields[3] = {&m_hourLabel, &m_minuteLabel, &m_secondLabel};
    for (int i = 0; i < 3; ++i) {
        auto* background = new QLabel(this);
        background->setObjectName(QStringLiteral("imgBg"));
        background->setScaledContents(true);
        background->setGeometry(i * kStep, 0, kBox, kLabelHeight);
        background->setPixmap(Image::named(kWaitingImage));
        m_imgBgView << background;
        // Made after its background with the same geometry: a later sibling is stacked above an
        // earlier one, so the digits stay readable over the picture.
        auto* digits = new QLabel(QStringLiteral("00"), this);
        digits->setObjectName(QLatin1String(names[i]));
        digits->setAlignment(Qt::AlignCenter);
        QFont font = Font::systemFontOfSize(13);
        font.setBold(true);
        digits->setFont(font);
        digits->setGeometry(i * kStep, 0, kBox, kLabelHeight);
        *fields[i] = digits;
        if (i < 2) {
            auto* colon = new QLabel(QStringLiteral(":"), this);
            colon->setAlignment(Qt::AlignCenter);
            colon->setGeometry(i * kStep + kBox, 0, kStep - kBox, kLabelHeight);
        }
    }
    // Boxes start at 0, 36 and 72, so the width is 72 + 26 = 98.
    resize(2 * kStep + kBox, kLabelHeight);
}

LSWan8TimeLabel* LSWan8TimeLabel::loadFromNib() {
    auto* view = new LSWan8TimeLabel;
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

LSWan8TimeLabel* LSWan8TimeLabel::initWithAnmationsContainDay(int unused) {
    Q_UNUSED(unused);
    return Nib::load<LSWan8TimeLabel>(QLatin1String(kNibName));
}

void LSWan8TimeLabel::startAnmation(qint64 seconds, const QColor& fontColor, bool isBegin,
                                    CountDownAnimation::Completion completion) {
    // The colour of every label of the view, the pictures behind the digits included.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, fontColor);
        label->setPalette(palette);
    }
    const QPixmap background = Image::named(isBegin ? kBegunImage : kWaitingImage);
    for (QLabel* image : m_imgBgView)
        image->setPixmap(background);
    // The colour and pictures are set before this, so the first value appears in the new look.
    CountDownAnimation::start(
        this, seconds, [this](double value) { changeNumber(value); }, std::move(completion));
}

void LSWan8TimeLabel::changeNumber(double value) {
    getRemainingTime(CountDownAnimation::shownSeconds(value));
}

// Splits whole seconds without a day part: 3725 gives 3725 / 3600 = 1 hour, the rest of 125 gives
// 2 minutes, and 3725 % 60 = 5 seconds.
void LSWan8TimeLabel::getRemainingTime(qint64 seconds) {
    using CountDownAnimation::twoDigits;
    m_hourLabel->setText(twoDigits(seconds / 3600));
    m_minuteLabel->setText(twoDigits((seconds % 3600) / 60));
    m_secondLabel->setText(twoDigits(seconds % 60));
}

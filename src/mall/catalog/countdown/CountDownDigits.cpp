/*
 * Makes the boxes and colons of the digit countdowns and writes counts into them. makeSixBoxes()
 * fills the caller's array in the order hours, minutes, seconds, tens before units, and show()
 * relies on that order.
 */
#include "CountDownDigits.h"

#include "CountDownAnimation.h"

#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"

namespace CountDownDigits {

QLabel* makeBox(QWidget* parent, const char* name, const QRect& frame) {
    auto* box = new QLabel(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    QFont font = Font::systemFontOfSize(13);
    font.setBold(true);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    Layer::of(box)->setBackgroundColor(QColor(51, 51, 51));
    box->setGeometry(frame);
    box->setText(QStringLiteral("0"));
    return box;
}

QLabel* makeColon(QWidget* parent, const QRect& frame) {
    auto* colon = new QLabel(QStringLiteral(":"), parent);
    colon->setAlignment(Qt::AlignCenter);
    colon->setStyleSheet(QStringLiteral("QLabel { color: rgb(51, 51, 51); background: transparent; }"));
    colon->setGeometry(frame);
    return colon;
}

// From x = 0 the boxes start at 0, 16, 42, 58, 84 and 100 and the colons at 32 and 74; x ends at
// 116, so 114 is returned.
int makeSixBoxes(QWidget* parent, int x, QPointer<QLabel> (&boxes)[6]) {
    constexpr int kBox = 14;
    constexpr char kNames[6][7] = {"label1", "label2", "label3", "label4", "label5", "label6"};
    for (int i = 0; i < 6; ++i) {
        boxes[i] = makeBox(parent, kNames[i], QRect(x, 0, kBox, kBoxHeight));
        x += kBox + 2;
        if (i == 1 || i == 3) {
            makeColon(parent, QRect(x, 0, 8, kBoxHeight));
            x += 10;
        }
    }
    return x - 2;
}

// Characters after the second are dropped: "125" shows as 1 and 2.
void split(const QString& text, QLabel* tens, QLabel* units) {
    tens->setText(text.mid(0, 1));
    units->setText(text.mid(1, 1));
}

// The caller passes the hours because one view counts them in full and another within the day.
// Minutes and seconds come from the count: 3725 gives 02 and 05.
void show(QPointer<QLabel> const (&boxes)[6], qint64 seconds, qint64 hours) {
    if (seconds <= 0) {
        for (const auto& box : boxes)
            box->setText(QStringLiteral("0"));
        return;
    }
    using CountDownAnimation::twoDigits;
    split(twoDigits(hours), boxes[0], boxes[1]);
    split(twoDigits((seconds % 3600) / 60), boxes[2], boxes[3]);
    split(twoDigits(seconds % 60), boxes[4], boxes[5]);
}

void roundLabels(QWidget* view, qreal radius) {
    // The colons are labels too and get the same corners.
    for (QLabel* label : view->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        Layer* layer = Layer::of(label);
        layer->setCornerRadius(radius);
        layer->setMasksToBounds(true);
    }
}

} // namespace CountDownDigits

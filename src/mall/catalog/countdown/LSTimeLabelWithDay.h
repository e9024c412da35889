#pragma once

#include "CountDownAnimation.h"

#include <QPointer>
#include <QWidget>

#include "LSCountDownWithDay.h"

// The view through which a page's layout places an LSCountDownWithDay (the product page's time
// until an activity begins). Only a wrapper decoded from a layout (initWithCoder) holds the
// countdown, its edges pinned to the wrapper's; one made in code (initWithAnmations) holds
// nothing, and starting it does nothing.
class LSTimeLabelWithDay final : public QWidget {
    Q_OBJECT
public:
    static LSTimeLabelWithDay* initWithAnmations(int unused, QWidget* parent = nullptr);
    static LSTimeLabelWithDay* initWithCoder(QWidget* parent = nullptr);

    void startAnmation(qint64 seconds, CountDownAnimation::Completion completion = {});

    LSCountDownWithDay* downLabel() const { return m_downLabel; }

private:
    explicit LSTimeLabelWithDay(QWidget* parent);

    QPointer<LSCountDownWithDay> m_downLabel;
};

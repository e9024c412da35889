#pragma once

#include "CountDownAnimation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "LSWan8TimeLabel.h"

// The view through which a page's layout places an LSWan8TimeLabel. Only a wrapper decoded from a
// layout (initWithCoder) holds the countdown, at the nib's own frame; one made in code holds
// nothing, and starting it does nothing.
class LSWan8Time final : public QWidget {
    Q_OBJECT
public:
    static LSWan8Time* initWithAnmationsContainDay(int unused, QWidget* parent = nullptr);
    static LSWan8Time* initWithCoder(QWidget* parent = nullptr);

    // Passes everything on to the countdown unchanged.
    void startAnimation(qint64 seconds, const QColor& fontColor, bool isBegin,
                        CountDownAnimation::Completion completion = {});

    LSWan8TimeLabel* timeLabel() const { return m_timeLabel; }

private:
    explicit LSWan8Time(QWidget* parent);

    QPointer<LSWan8TimeLabel> m_timeLabel;
};

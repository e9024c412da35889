#pragma once

#include <QLabel>

// A label that can draw a grey bar through its text (old prices): 0.5 point high, as wide as the
// text in the label's font, at half the label's height, starting where the alignment puts the
// text (0, centred, or flush right).
class StrikeThroughLabel : public QLabel {
    Q_OBJECT
public:
    explicit StrikeThroughLabel(QWidget* parent = nullptr);

    bool strikeThroughEnabled() const { return m_strikeThroughEnabled; }
    void setStrikeThroughEnabled(bool enabled);

    // Where the bar goes now (drawn only while enabled).
    QRectF strikeThroughRect() const;

    // Where a bar as wide as the text starts in a label of `width` with `alignment`.
    static qreal barX(Qt::Alignment alignment, qreal width, qreal textWidth);
    // The width of `label`'s text on one line in its font.
    static qreal textWidth(const QLabel* label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_strikeThroughEnabled = false;
};

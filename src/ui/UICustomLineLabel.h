#pragma once

#include <QColor>
#include <QLabel>

// A label that draws a 1-point ruling as wide as its text, placed by the alignment as
// StrikeThroughLabel places its bar: over the text (type 1, at y 2), through it (2, at half the
// height) or under it (3, at the height − 2); type 0 draws none. The ruling takes the line
// colour's red, green and blue at full opacity; without a line colour it is not drawn.
class UICustomLineLabel : public QLabel {
    Q_OBJECT
public:
    enum LineType { LineTypeNone = 0, LineTypeUp = 1, LineTypeMiddle = 2, LineTypeDown = 3 };

    explicit UICustomLineLabel(QWidget* parent = nullptr);

    int lineType() const { return m_lineType; }
    void setLineType(int lineType);
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color);

    // Where the ruling goes; an empty rectangle when none is drawn.
    QRectF lineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_lineType = LineTypeNone;
    QColor m_lineColor;
};

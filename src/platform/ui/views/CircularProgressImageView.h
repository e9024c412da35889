#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A round picture with a progress ring along its edge (heads of accounts): the image fills the
// circle inscribed in the view (scaled to cover it, centred, clipped to the circle); a ring of
// ringWidth() along the circle's edge shows the ring background colour all round and, over it, an
// arc in the progress colour from the top, clockwise, for progress() (0 to 1). A clear colour draws
// nothing, so clear ring colours leave only the round picture.
class CircularProgressImageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultRingWidth = 2;

    explicit CircularProgressImageView(QWidget* parent = nullptr);

    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    // Clamped to 0 ... 1.
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QColor ringBackgroundColor() const { return m_ringBackgroundColor; }
    void setRingBackgroundColor(const QColor& color);
    QColor progressColor() const { return m_progressColor; }
    void setProgressColor(const QColor& color);
    qreal ringWidth() const { return m_ringWidth; }
    void setRingWidth(qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    qreal m_progress = 0;
    QColor m_ringBackgroundColor = Qt::white;
    QColor m_progressColor = Qt::gray;
    qreal m_ringWidth = kDefaultRingWidth;
};

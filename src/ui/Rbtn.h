#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

// A tile that behaves like a button: a picture over a title and an optional second line. The
// promotion grids, the life-services home and the door keys lay them out.
//
// Touches: a press dims the tile (alpha 0.6) and, for the event 1 (touch down), runs the action;
// a release inside the tile runs it for the event 64 (touch up inside). A touch that ends outside
// the tile, or that is cut off (the tile is hidden or disabled meanwhile), is a cancelled touch:
// it only brings alpha back to 1.
class Rbtn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlEventTouchDown = 1;
    static constexpr int kControlEventTouchUpInside = 64;
    using Action = std::function<void(Rbtn* sender)>;

    explicit Rbtn(QWidget* parent = nullptr);
    explicit Rbtn(const QRect& frame, QWidget* parent = nullptr);

    // Keeps the target, the action and the event it fires on (only 1 and 64 fire). The action runs
    // while the target lives.
    void addTarget(QObject* target, Action action, int controlEvents);
    QObject* delegate() const { return m_delegate; }
    int controlEvent() const { return m_controlEvent; }

    // Made on first use. The picture: centred, its vertical centre at 0.4 of the tile's height, a
    // square of imageViewWidth(), the picture fitted inside keeping its proportions.
    QLabel* imageView();
    // The title: across the tile at its height − 28, 15 high; white 0.4, centred, system font 12.
    QLabel* titleLable();
    // The second line: at the tile's height − 13, 13 high; white 0.451, centred, system font 11.
    QLabel* custLable();
    // 40 points, scaled by screen width / 375 on wider screens.
    qreal imageViewWidth() const { return m_imageViewWidth; }

    // The state is accepted and ignored: the tile has one look.
    void setImage(const QPixmap& image, int state = 0);
    void setTitle(const QString& title, int state = 0);
    void setcustTitle(const QString& title, int state = 0);

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    // A black 0.4 shade under the picture's content, and back to clear.
    void setTouchDownImage();
    void setTouchUpInsideImage();
    // The picture redrawn at its own size and the screen's scale in the darken blend mode at alpha
    // 0.6; the alpha argument is not used.
    QPixmap chouuser(const QPixmap& image, qreal alpha) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fire();
    void cancelTouch();
    void layoutImageView();
    void showImage();

    QPointer<QObject> m_delegate;
    Action m_methodAction;
    int m_controlEvent = 0;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_titleLable;
    QPointer<QLabel> m_custLable;
    QPixmap m_image;
    qreal m_imageViewWidth;
    qreal m_alpha = 1.0;
    bool m_touching = false;
};

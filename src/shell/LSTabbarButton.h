#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QPushButton>

class QLabel;

// A button of the bottom bar: a picture above its title, each with a normal and a selected look,
// and an optional count badge. Selected is a state the bar sets, not a toggle of the click.
//
// A button that does not take touches lets them through to what is under it (a selected tab's
// button), without changing its look, unlike a disabled one.
//
// The badge is a small red label with white text whose top-left corner sits at badgeOrigin(); it
// shows while its text is neither empty nor "0".
class LSTabbarButton : public QPushButton {
    Q_OBJECT
public:
    enum State { StateNormal = 0, StateSelected = 4 };

    explicit LSTabbarButton(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isUserInteractionEnabled() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }
    void setUserInteractionEnabled(bool enabled);

    // The picture and the title colour of a state (StateNormal or StateSelected); the selected
    // state falls back to the normal one.
    QPixmap image(State state) const;
    void setImage(const QPixmap& image, State state);
    QColor titleColor(State state) const;
    void setTitleColor(const QColor& color, State state);
    // What the button shows now.
    QPixmap currentImage() const { return image(m_selected ? StateSelected : StateNormal); }
    QColor currentTitleColor() const { return titleColor(m_selected ? StateSelected : StateNormal); }

    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value);
    QPoint badgeOrigin() const { return m_badgeOrigin; }
    void setBadgeOrigin(const QPoint& origin);
    QLabel* badgeLabel() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutBadge();

    bool m_selected = false;
    QPixmap m_images[2];
    QColor m_titleColors[2];
    QString m_badgeValue;
    QPoint m_badgeOrigin;
    QPointer<QLabel> m_badge;
};

#pragma once

#include <QPointer>
#include <QPushButton>
#include <QString>

class QLabel;

// A button with a small red badge: white text on a red rounded label whose top-left corner sits
// at badgeOffset() from the button's own top-left corner. The badge may reach beyond the button
// (a negative y puts it above), so it is drawn on the button's parent, kept over the button as it
// moves, shows or hides. The badge is hidden while its text is empty or "0".
//
// Object name of the badge for tests: "badge".
class BadgeButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kBadgeHeight = 16;

    explicit BadgeButton(QWidget* parent = nullptr);
    // A hidden badge label of this look ("badge": white system font 10 on red, rounded), for
    // buttons that place their own.
    static QLabel* makeBadgeLabel(QWidget* parent = nullptr);
    ~BadgeButton() override;

    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString& value);
    QPoint badgeOffset() const { return m_badgeOffset; }
    void setBadgeOffset(const QPoint& offset);
    // The badge label (for tests and for a look of its own).
    QLabel* badgeLabel() const { return m_badge; }
    // True while the badge would be drawn: a text other than "" and "0".
    bool showsBadge() const;

protected:
    bool event(QEvent* event) override;

private:
    void placeBadge();

    QString m_badgeValue;
    QPoint m_badgeOffset;
    QPointer<QLabel> m_badge;
};

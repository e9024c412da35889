#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// A small amber badge with a text (the basket count of the life-service merchant page): rounded
// by half its height, the text in white, system font 10, centred on a label filling the badge.
class BadgeView : public QWidget {
    Q_OBJECT
public:
    BadgeView(const QRect& frame, const QString& text, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_textLabel; }
    QString badgeValue() const { return m_badgeValue; }
    // Keeps the text only: the label shows what it showed until it is changed itself.
    void setBadgeValue(const QString& value) { m_badgeValue = value; }

    static QColor badgeColor(); // red 1, green 0.753, blue 0

private:
    QPointer<QLabel> m_textLabel;
    QString m_badgeValue;
};

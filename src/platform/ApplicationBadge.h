#pragma once

#include <QObject>

// The number on the app's icon. The phone keeps whatever the app sets, negative numbers
// included, and shows the number only while it is above 0; so does this class: nothing is
// clamped, and isShown() tells whether the icon would show it. The number lives for the
// process (the app sets it again at start-up).
class ApplicationBadge final : public QObject {
    Q_OBJECT
public:
    static ApplicationBadge* shared();

    qint64 applicationIconBadgeNumber() const { return m_number; }
    void setApplicationIconBadgeNumber(qint64 number);
    bool isShown() const { return m_number > 0; }

Q_SIGNALS:
    void applicationIconBadgeNumberChanged(qint64 number);

private:
    qint64 m_number = 0;
};

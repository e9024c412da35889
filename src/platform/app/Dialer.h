#pragma once

#include <QObject>
#include <QStringList>

// The phone's dialer. Opening a "tel:" address asks the phone to place a call; here the number is
// recorded (and logged) so that tests and the sandbox can see which number was asked for. A call
// is an act (ActObserver): a quick double tap on a number places one call.
class Dialer final : public QObject {
    Q_OBJECT
public:
    static Dialer* shared();

    // Opens "tel:<number>" (also "telprompt:"; the number percent-decoded); any other address, and
    // a number with anything but digits and the dialling signs "+*#,;-(). ", is refused and
    // logged. Returns whether a call was asked for.
    bool openURL(const QString& address);
    void call(const QString& number);

    QStringList dialedNumbers() const { return m_numbers; }
    QString lastNumber() const { return m_numbers.value(m_numbers.size() - 1); }

Q_SIGNALS:
    void dialed(const QString& number);

private:
    QStringList m_numbers;
};

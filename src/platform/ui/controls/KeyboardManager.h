#pragma once

#include <QObject>

// The keyboard manager that pages switch on while they show text fields: it keeps the focused
// field clear of the on-screen keyboard and puts a toolbar (previous, next, done) above the
// keyboard. This window has no on-screen keyboard, so nothing moves; the two switches are kept
// for the pages that set them and for tests. Both are on until someone switches them off.
class KeyboardManager final : public QObject {
    Q_OBJECT
public:
    static KeyboardManager* shared();

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isAutoToolbarEnabled() const { return m_autoToolbar; }
    void setAutoToolbarEnabled(bool enabled);

Q_SIGNALS:
    void changed();

private:
    bool m_enabled = true;
    bool m_autoToolbar = true;
};

#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QVariant>

class QEvent;
class QObject;

// The text fields' app-wide notifications, as the phone posts them for every text field: the
// text changed by the person (typing, deleting, pasting, cutting; not setText(), which is the
// program's own), and the field stopped being edited (it lost the keyboard focus). The object of
// each is the field (a QObject*; fieldOf() reads it back).
//
// The application object hands every event to willDeliver() and, once the event was delivered,
// what it answered to didDeliver(): a line edit is watched from its first polish (before it is
// first shown) or focus, and a focus loss is posted after the field has taken it.
class TextFieldNotifications final {
public:
    static inline const QString kTextDidChange = QStringLiteral("UITextFieldTextDidChangeNotification");
    static inline const QString kTextDidEndEditing =
        QStringLiteral("UITextFieldTextDidEndEditingNotification");

    // The field that ends editing with this event (a focus loss), or nothing.
    static QPointer<QLineEdit> willDeliver(QObject* receiver, const QEvent* event);
    static void didDeliver(const QPointer<QLineEdit>& endedEditing);
    // Watches the field now (a field that is never shown is not polished).
    static void watch(QLineEdit* field);
    // The field a notification names, or nullptr.
    static QLineEdit* fieldOf(const QVariant& object);
};

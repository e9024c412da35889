#include "platform/ui/controls/TextFieldNotifications.h"

#include "platform/foundation/NotificationCenter.h"

#include <QEvent>
#include <QLineEdit>

namespace {
// The dynamic property that marks a field whose edits are already posted.
constexpr char kNotificationsWatched[] = "textFieldNotificationsWatched";

QVariant objectOf(QLineEdit* field) {
    return QVariant::fromValue(static_cast<QObject*>(field));
}
} // namespace

void TextFieldNotifications::watch(QLineEdit* field) {
    if (!field || field->property(kNotificationsWatched).toBool()) return;
    field->setProperty(kNotificationsWatched, true);
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field] { NotificationCenter::defaultCenter()->post(kTextDidChange, objectOf(field)); });
}

QPointer<QLineEdit> TextFieldNotifications::willDeliver(QObject* receiver, const QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::FocusOut) return {};
    auto* field = qobject_cast<QLineEdit*>(receiver);
    if (!field) return {};
    watch(field);
    return type == QEvent::FocusOut ? field : nullptr;
}

void TextFieldNotifications::didDeliver(const QPointer<QLineEdit>& endedEditing) {
    // A field that went while it took the event ends no editing anyone could ask about.
    if (endedEditing) NotificationCenter::defaultCenter()->post(kTextDidEndEditing, objectOf(endedEditing));
}

QLineEdit* TextFieldNotifications::fieldOf(const QVariant& object) {
    return qobject_cast<QLineEdit*>(object.value<QObject*>());
}

#include "LSHandleWriteViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/TextFieldNotifications.h"
#include "platform/ui/navigation/NavigationController.h"

#include <QLineEdit>
#include <QTimer>

LSHandleWriteViewController::LSHandleWriteViewController(QObject* parent)
    : LSBaseViewController(parent) {}

LSHandleWriteViewController::~LSHandleWriteViewController() = default;

void LSHandleWriteViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    NotificationCenter::defaultCenter()->addObserver(
        this, TextFieldNotifications::kTextDidEndEditing, [this](const Notification& notification) {
            caasdsad(TextFieldNotifications::fieldOf(notification.object));
        });
}

void LSHandleWriteViewController::caasdsad(QLineEdit* field) {
    // The focus is still moving to the next widget when the notification comes: the field takes
    // it back once that move is over.
    if (!field) return;
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

void LSHandleWriteViewController::textFieldDidBeginEditing(QLineEdit*) {}

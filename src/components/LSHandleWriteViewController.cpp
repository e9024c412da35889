#include "LSHandleWriteViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/TextFieldNotifications.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"

#include <QLineEdit>
#include <QTimer>

namespace {
constexpr int kFieldMargin = 15;
constexpr int kFieldTop = 20;
constexpr int kFieldHeight = 40;
} // namespace

LSHandleWriteViewController::LSHandleWriteViewController(QObject* parent)
    : LSBaseViewController(parent) {}

LSHandleWriteViewController::~LSHandleWriteViewController() = default;

void LSHandleWriteViewController::loadView() {
    // The scene: one text field near the top, a screen wide but for its margins.
    auto* root = new QWidget;
    root->resize(Screen::size());
    m_tfxt = new QLineEdit(root);
    m_tfxt->setObjectName(QStringLiteral("tfxt"));
    m_tfxt->setGeometry(kFieldMargin, kFieldTop, root->width() - 2 * kFieldMargin, kFieldHeight);
    setView(root);
}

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
    // it back once that move is over. A field that is no longer on screen (its page left or was
    // covered) cannot take the keyboard.
    if (!field) return;
    QTimer::singleShot(0, field, [field] {
        if (field->isVisible()) field->setFocus(Qt::OtherFocusReason);
    });
}

void LSHandleWriteViewController::textFieldDidBeginEditing(QLineEdit*) {}

#pragma once

#include "AccountFixture.h"
#include "account/PVNewLoginVC.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/navigation/Storyboard.h"

#include <QCryptographicHash>
#include <QWindow>

namespace AccountTest {

// The base server's login path.
inline const QString kLoginPath = QStringLiteral("user/login");

// The login pages as a page that needs a login presents them, over a navigation stack in the
// application's window.
struct LoginPages {
    Stack stack;
    MLNavigationController* navi = nullptr;
    PVNewLoginVC* page = nullptr;

    LoginPages() {
        navi = qobject_cast<MLNavigationController*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi")));
        if (!navi) return;
        stack.nav->presentViewController(navi, false);
        page = qobject_cast<PVNewLoginVC*>(navi->topViewController());
    }

    bool isPresented() const { return stack.nav->presentedViewController() != nullptr; }
    QLineEdit* account() const { return field(page->view(), QStringLiteral("userNameTfd")); }
    QLineEdit* password() const { return field(page->view(), QStringLiteral("pwdTfd")); }
    QPushButton* control(const QString& name) const { return button(page->view(), name); }

    // Types into the fields as they are now and taps the login button.
    void logIn(const QString& accountText, const QString& passwordText) {
        account()->setText(accountText);
        password()->setText(passwordText);
        tap(control(QStringLiteral("loginBtn")));
    }
};

// A tap where a person would tap: through the window, so that a button that takes no touches lets
// it through to what is under it.
using ShellTest::tapInWindow;

// A member nested deeper than a stored record may be: a record that holds it cannot be kept.
inline QVariant tooDeepToKeep() {
    QVariant deep = QVariantList{};
    for (int i = 0; i < PropertyList::MaxDepth; ++i)
        deep = QVariantMap{{"more", deep}};
    return deep;
}

inline QString md5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace AccountTest

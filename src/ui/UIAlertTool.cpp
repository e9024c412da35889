/*
 * Builds two-button alerts and runs the callbacks given with each. showAlertView() and
 * showLoginOutAlertView() both end in presentAlert(); the latter works on the shared tool, fills
 * in missing callbacks first and remembers its alert so that a second is not put up beside it. The
 * buttons hold their own copies of the callbacks, while m_confirmParam and m_cancleParam are
 * overwritten by each call.
 */
#include "UIAlertTool.h"

#include "SharedScenes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QPointer>

UIAlertTool* UIAlertTool::shared() {
    return Singleton<UIAlertTool>::instance();
}

void UIAlertTool::showAlertView(ViewController* page, const QString& title, const QString& message,
                                const QString& cancleButtonTitle, const QString& otherButtonTitle,
                                Block confirmBlock, Block cancleBlock) {
    presentAlert(page, title, message, cancleButtonTitle, otherButtonTitle, std::move(confirmBlock),
                 std::move(cancleBlock));
}

AlertController* UIAlertTool::presentAlert(ViewController* page, const QString& title, const QString& message,
                                           const QString& cancleButtonTitle, const QString& otherButtonTitle,
                                           Block confirmBlock, Block cancleBlock) {
    // Kept before the page is checked, so the getters return these callbacks even when no alert
    // comes up.
    m_confirmParam = confirmBlock;
    m_cancleParam = cancleBlock;
    if (!page) return nullptr;
    // Each button keeps the callbacks of its own alert: answering an older alert while a newer
    // one is open runs the older alert's callbacks.
    auto* alert = AlertController::alertControllerWithTitle(title, message, AlertController::Style::Alert);
    if (!otherButtonTitle.isEmpty()) {
        alert->addAction(AlertAction(otherButtonTitle, AlertAction::Style::Default, [confirmBlock] {
            if (confirmBlock) confirmBlock();
        }));
    }
    alert->addAction(AlertAction(cancleButtonTitle, AlertAction::Style::Cancel, [cancleBlock] {
        if (cancleBlock) cancleBlock();
    }));
    page->presentViewController(alert, true, {});
    // Whether the page really took the alert is read from the alert itself: without a presenting
    // controller the caller gets nullptr.
    return alert->presentingViewController() ? alert : nullptr;
}

void UIAlertTool::showLoginOutAlertView(ViewController* page, Block confirmBlock, Block cancleBlock,
                                        bool back) {
    // One at a time: a login taken over once is said once, however many answers tell it.
    UIAlertTool* tool = shared();
    // The QPointer is null once the alert has been destroyed, so an alert that is gone does not
    // block the next one.
    if (tool->m_loginOutAlert && !tool->m_loginOutAlert->isAnswered()) return;
    // The callbacks run later, when the page may already be destroyed, so they hold it weakly.
    const QPointer<ViewController> weakPage(page);
    auto leavePage = [weakPage] {
        if (weakPage && weakPage->navigationController())
            weakPage->navigationController()->popViewControllerAnimated(true);
    };
    // A caller's own callback replaces the default whole: `back` then has no effect on that
    // button.
    if (!cancleBlock) {
        cancleBlock = [back, leavePage] {
            if (back) leavePage();
        };
    }
    if (!confirmBlock) {
        confirmBlock = [weakPage, back, leavePage] {
            if (!weakPage) return;
            ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi);
            // Without a login page nothing changes: the login flag stays and no logout is posted.
            if (!login) return;
            // The steps wait until the login page is up. The flag is written before LoginOut is
            // posted, so observers that read it find the user logged out, and the page is left
            // last.
            weakPage->presentViewController(login, true, [back, leavePage] {
                UserDefaults* defaults = UserDefaults::standardUserDefaults();
                defaults->setBool(false, UserDefaultsKeys::IsLogin);
                defaults->synchronize();
                NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);
                if (back) leavePage();
            });
        };
    }
    AlertController* alert =
        tool->presentAlert(page, QStringLiteral("异常提示"), QStringLiteral("您的账号已在其他地方登录"),
                           QStringLiteral("取消"), QStringLiteral("重新登录"), confirmBlock, cancleBlock);
    // Null when the alert did not come up, so a later call can try again.
    tool->m_loginOutAlert = alert;
    if (!alert) return;
    // A login or a logout answers it: the alert goes unanswered.
    for (const QString& name : {NotificationNames::LoginOk, NotificationNames::LoginOut})
        NotificationCenter::defaultCenter()->addObserver(alert, name,
                                                         [alert](const Notification&) { alert->withdraw(); });
}

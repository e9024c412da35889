#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class AlertController;
class ViewController;

// The one place where pages put up a two-button alert with callbacks, and the shared alert for a
// login taken over by another device (code 400 from the base or mall API server).
class UIAlertTool final : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void()>;

    static UIAlertTool* shared();

    // An alert presented by `page`: the confirming button `otherButtonTitle` (left out when empty)
    // and the cancel button. Each button runs the callback given with this alert (none: nothing).
    void showAlertView(ViewController* page, const QString& title, const QString& message,
                       const QString& cancleButtonTitle, const QString& otherButtonTitle, Block confirmBlock,
                       Block cancleBlock);

    // "异常提示" / "您的账号已在其他地方登录" with "取消" and "重新登录". Without callbacks:
    // "取消" leaves the page when `back` is set; "重新登录" presents the login page and, once it is
    // on screen, logs out ("isLogin" false, "LoginOut") and leaves the page when `back` is set.
    // One at a time: while one is up, another call adds nothing; a login or a logout ("LoginOk",
    // "LoginOut") takes it away unanswered.
    static void showLoginOutAlertView(ViewController* page, Block confirmBlock, Block cancleBlock, bool back);

    // The callbacks of the newest alert, as the phone kept them.
    Block confirmParam() const { return m_confirmParam; }
    Block cancleParam() const { return m_cancleParam; }

private:
    // showAlertView's alert, or nullptr when it did not come on screen.
    AlertController* presentAlert(ViewController* page, const QString& title, const QString& message,
                                  const QString& cancleButtonTitle, const QString& otherButtonTitle,
                                  Block confirmBlock, Block cancleBlock);

    Block m_confirmParam;
    Block m_cancleParam;
    QPointer<AlertController> m_loginOutAlert;
};

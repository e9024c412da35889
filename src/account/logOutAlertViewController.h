#pragma once

#include "platform/ui/navigation/ViewController.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;

// The small pop-up that tells the user a login is needed, loaded from the nib of the same name
// and shown over a page by the pop-up presenter. Its two buttons both answer through
// touchUpInAction(): the one with tag 0 ("取消") only closes it (and leaves the page when asked
// to), any other ("去登录") also presents the login pages ("LoginNavi") over the page.
//
// Nib: "logOutAlertViewController", a 270 × 150 white view with rounded corners: the message
// "alertTextView" (its own text unless the not-logged-in text is asked for), "leftBtn" (tag 0)
// and "rightBtn" (tag 1).
class logOutAlertViewController final : public ViewController {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "logOutAlertViewController";
    static inline const QString kNibMessage = QStringLiteral("该操作需要登录，是否现在去登录？");
    static inline const QString kNotLoggedInMessage =
        QStringLiteral("       检测到您暂未登录，若要继续操作请登录！！！         ");
    static constexpr int kNotLoggedInMessageHeight = 50;

    // The nib's view, new each time (Nib::load runs the font rule over it).
    static QWidget* loadNibView();

    explicit logOutAlertViewController(QObject* parent = nullptr);
    ~logOutAlertViewController() override;

    // Closes any pop-up over the page, then shows this one over it.
    void louOutWithVC(ViewController* vc, bool back);
    // Shows this one over the page; with `noLog` the message is the not-logged-in text.
    void louOutWithVC(ViewController* vc, bool back, bool noLog);
    // Both buttons' action.
    void touchUpInAction(QAbstractButton* sender);

    ViewController* currVC() const { return m_currVC; }
    bool isBack() const { return m_isBack; }
    bool isNotLog() const { return m_isNotLog; }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void show();
    void layoutMessage();

    QPointer<ViewController> m_currVC;
    bool m_isBack = false;
    bool m_isNotLog = false;
    QPointer<QObject> m_delegate;

    QPointer<QPushButton> m_leftBtn;
    QPointer<QPushButton> m_rightBtn;
    QPointer<QLabel> m_alertTextView;
    int m_textViewHight = 0;
};

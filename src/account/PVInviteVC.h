#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

// The invite-code page "邀请码" (scene "InviteVC" of "MainStoryboard"): shows the 4-character code
// with which another user may bind the room handed over in `dic` ("invite/code" with its "hid"),
// and the code's remaining validity on the button, counting down each second ("300s" ...). When
// the code has run out the button reads "重新加载" and asks for a new one. The page hides the
// navigation bar and puts its own top bar (a translucent strip with a back button) on the window
// while it is shown. The countdown stops while another page covers this one and goes on with the
// time left when it shows again; a code that ran out meanwhile shows "重新加载" then.
//
// Object names: "inviteCode_1" ... "inviteCode_4", "creatInviteCodeBtn", "inviteLableView",
// "centerBackView", "navView" (on the window), "navBackBtn".
class SecondsCountdown;

class PVInviteVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr qreal kTitleFontSize = 18;
    static constexpr qreal kUnitFontSize = 12;
    static constexpr qreal kReloadFontSize = 14;
    static inline const QString kReloadTitle = QStringLiteral("重新加载");

    // What a code reply gives the page: the code, and the seconds it stays valid (never below 0).
    struct InviteCode {
        QString code;
        qint64 seconds = 0;
    };
    // The code of a successful reply's "result": "code" as a text (a number by its digits) and
    // "sec"; none when the reply holds no code to share (missing, null, empty, or no text nor
    // number), which the page tells as a failure.
    static std::optional<InviteCode> inviteCodeOf(const QVariantMap& envelope);
    // The four boxes' texts: the code's first four characters, one a box, each whole (an emoji or a
    // letter with its accent is one character); a shorter code leaves the last boxes empty.
    static std::array<QString, 4> codeBoxes(const QString& code);
    // The button's title while the code is valid: the seconds left and "s" ("300s").
    static QString countdownTitle(qint64 seconds);

    explicit PVInviteVC(QObject* parent = nullptr);
    ~PVInviteVC() override;

    QVariantMap dic() const { return m_dic; }
    void setDic(const QVariantMap& dic) { m_dic = dic; }

    // Asks for a code for the room; run when the view loads and by the button.
    void creatInviteCode(QAbstractButton* sender);
    void timerUpdate();
    void popAction(QAbstractButton* sender);

    qint64 timeSecond() const;
    bool isCounting() const;
    // The four characters shown.
    QString shownCode() const;
    QPushButton* creatInviteCodeBtn() const { return m_creatInviteCodeBtn; }
    QWidget* navView() const { return m_navView; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutContent();
    void makeNavView();
    void removeNavView();
    void setCountdownTitle();
    // The code has run out: the button asks for a new one ("重新加载").
    void countdownEnded();
    // The steps of a success: the code, the countdown and its timer; a reply without a code is
    // told as a failure and leaves the button ready.
    void codeReceived(const QVariantMap& envelope);
    void showCode(const QString& code);
    void paintButton(QPainter& painter);

    QVariantMap m_dic;
    SecondsCountdown* m_countdown;
    qreal m_normalTitleFontSize = kTitleFontSize;
    QPointer<QWidget> m_navView;
    QPointer<QLabel> m_heading;
    QPointer<QLabel> m_caption;
    QPointer<QWidget> m_inviteLableView;
    QPointer<QWidget> m_centerBackView;
    std::array<QPointer<QLabel>, 4> m_inviteCode;
    QPointer<QPushButton> m_creatInviteCodeBtn;
};

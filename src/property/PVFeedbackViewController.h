#pragma once

#include "platform/ui/controls/ActDoubt.h"
#include "platform/ui/controls/ActGate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class HttpError;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "意见反馈": a text of 6 to 70 characters and a phone number to be reached at, sent with
// "other/feedback". Typing adds to the text only while it holds fewer than 70 characters, and to
// the phone only while it holds at most 10; the checks at sending run in order, the first failing
// one shows its status message. The submit button stays disabled from a send until a failure
// (also the re-login of code 400, so that the resident can send after logging in again).
//
// The send is the page's act (ActGate). The page reads the resident's feedback ("feedback/list")
// when it loads (a send need not wait for it) and after each send: the records it holds are those a send is
// told against (ActDoubt, by "id"). When a send's outcome is unknown (the wait cancelled, the answer lost),
// it stays so until that list was read: feedback of the text sent that was not there before means it was
// filed, and the page ends as after a send; otherwise the form can be sent again. A read that failed keeps it
// unknown, and the next 提交 reads again in place of sending.
//
// Object names for tests: "mTextView", "holderLabel", "phoneTextField", "submitBtn".
class PVFeedbackViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kPlaceholder =
        QStringLiteral("亲～，点击这里输入意见反馈信息，我们讲为您不断改进，并在第一时间回复您");
    static constexpr int kMaxText = 70;
    static constexpr int kMaxPhone = 11;

    explicit PVFeedbackViewController(QObject* parent = nullptr);

    void submitAction(QAbstractButton* sender);
    // After a successful send: the list on the stack loads again and the form is popped.
    void popView();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void textViewDidChange();
    void handleReply(const QVariant& reply, const HttpError& error);
    // "提交成功，感谢你的反馈", then popView().
    void filed();
    // The gate's read: the feedback list; holding feedback made by a send in doubt, filed().
    void readAgain(ActGate::Settled settled);

    QPointer<QPlainTextEdit> m_mTextView;
    QPointer<QLabel> m_holderLabel;
    QPointer<QLineEdit> m_phoneTextField;
    QPointer<QPushButton> m_submitBtn;
    QString m_lastText; // the text box's text before the change being looked at
    QPointer<ActGate> m_gate;
    ActDoubt m_doubt; // the feedback listed before the send, and whether its outcome is unknown
};

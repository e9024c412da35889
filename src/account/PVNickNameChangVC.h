#pragma once

#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/TextChangeFilter.h"
#include "shell/PVBaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <optional>

// The nickname editor "修改昵称" (scene "NickNameChangVC" of "MainStoryboard"), pushed by the
// profile: the field takes at most 12 characters; a nickname with an emoji or of fewer than 2 or
// more than 6 UTF-16 units is refused with a status message; "user/alias/update" sends it, and on
// success the profile pages below show it, the record keeps it, "CHANGEUSERINFO" is posted and
// the editor goes.
//
// The change is the page's act (ActGate). When its outcome is unknown (the wait cancelled, the
// answer lost) or it was refused, the account's profile is read again and stored
// (AccountSupport::rereadProfile), and the profile pages below show its nickname: when the server
// holds the nickname sent, the change was made and the editor goes as after a success. No second
// change goes until that read has ended.
//
// Object names: "nickName" (the field), "submitBtn".
class PVNickNameChangVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kFieldLimit = 12;
    static constexpr int kShortest = 2;
    static constexpr int kLongest = 6;
    static inline const QString kEmojiRefused = QStringLiteral("输入内容不能含有表情");
    static inline const QString kLengthRefused = QStringLiteral("昵称有效长度为2～6个字符");

    explicit PVNickNameChangVC(QObject* parent = nullptr);
    ~PVNickNameChangVC() override;

    // The refusal of a nickname before anything is sent, or a null text when it may be sent.
    static QString refusalOf(const QString& nickname);

    void submitAction(QAbstractButton* sender);
    void changNickNameMsg(const QString& text);
    bool textFieldShouldChangeCharactersInRange(QLineEdit* textField, const TextChangeFilter::Change& change);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void readAgain(ActGate::Settled settled);
    // Every profile page in the stack shows that nickname.
    void showOnProfiles(const QString& nickname);
    // The change is made: the editor goes.
    void changed(const QString& nickname);

    QPointer<ActGate> m_gate;
    // The nickname of a change whose outcome is not known, until the profile is read again.
    std::optional<QString> m_unknownNickname;
    QPointer<QLineEdit> m_nickName;
    QPointer<QPushButton> m_submitBtn;
};

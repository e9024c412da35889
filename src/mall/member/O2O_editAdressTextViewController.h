#pragma once

#include "platform/ui/controls/TextChangeFilter.h"
#include "shell/PVBaseViewController.h"

#include <QLineEdit>
#include <QPointer>
#include <functional>

// The field editor of a delivery address: one line of text whose rule comes from superTag (2 house
// number, 3 receiver's name, 4 phone, 5 post code): its placeholder and keyboard, a cap on typing
// (50, 15, 11, 6 characters, counted before the change) and the checks of "保存". The accepted text
// goes to the callback given to returnAddressTest, then the page pops.
//
// Object names: "messTextView", "saveBtn" (the bar button).
class O2O_editAdressTextViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    using ReturnText = std::function<void(const QString& text)>;

    static inline const QString kBadPhone = QStringLiteral("请输入正确电话号码");
    static inline const QString kBadPostCode = QStringLiteral("请输入正确的邮编");
    static inline const QString kEmoji = QStringLiteral("不能含有特殊表情");
    static inline const QString kHouseTooLong = QStringLiteral("请输入不多于50个汉字");
    static inline const QString kNameTooLong = QStringLiteral("请输入不多于8个汉字");
    static constexpr int kHouseTag = 2;
    static constexpr int kNameTag = 3;
    static constexpr int kPhoneTag = 4;
    static constexpr int kPostCodeTag = 5;

    explicit O2O_editAdressTextViewController(QObject* parent = nullptr);
    ~O2O_editAdressTextViewController() override;

    void setTitStr(const QString& titStr) { m_titStr = titStr; }
    void setMorenStr(const QString& morenStr) { m_morenStr = morenStr; }
    int superTag() const { return m_superTag; }
    void setSuperTag(int superTag) { m_superTag = superTag; }
    void returnAddressTest(ReturnText returnText) { m_returnText = std::move(returnText); }

    // The typing cap of a tag (0: none).
    static int lengthLimit(int tag);
    // The refusal of a text for a tag by the save checks in order; a null text when it passes.
    static QString refusalOf(int tag, const QString& text);

    QLineEdit* messTextView() const { return m_messTextView; }
    void saveAction(QAbstractButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    bool textFieldShouldChangeCharactersInRange(const TextChangeFilter::Change& change) const;

    QString m_titStr;
    QString m_morenStr;
    int m_superTag = 0;
    ReturnText m_returnText;
    QPointer<QLineEdit> m_messTextView;
};

#pragma once

#include "platform/ui/lists/ScrollView.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>
#include <functional>

class ActGate;

// What the three card detail pages ("卡券详情") share: the card from "user/card/info" of the advert
// and wallet server by its id, the merchant's logo, name button, phone button and the card's
// instructions, weekend and holiday rules; the merchant's detail and introduction pages; deleting
// the card ("user/card/dele") after asking. Each page fills its own parts (fillCard) and says how
// its holiday texts are bracketed. A deletion is an act (ActGate): one whose answer was lost (or
// refused) leaves the card in doubt, so the page reads it again: a card the server no longer holds
// was deleted, and the page leaves as after a success; one it holds shows again (and a lost
// deletion's "亲，网络不好哦！" then tells that it was not deleted).
//
// Object names for tests: "myScrollView", "baseView", "logoImage", "commpanyBtn", "phoneBtn",
// "introductionBtn", "useMessLable", "isWeakUseLable", "isFeastLable", "deleteBtn".
class CardDetailPage : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("卡券详情");
    static inline const QString kInfoPath = QStringLiteral("user/card/info");
    static inline const QString kDeletePath = QStringLiteral("user/card/dele");
    static inline const QString kNetworkError = QStringLiteral("亲，网络不好哦！");
    static inline const QString kFailed = QStringLiteral("获取失败");
    static inline const QString kDeleteTitle = QStringLiteral("卡券删除");
    static inline const QString kDeleteMessage = QStringLiteral("卡券删除后，将再也无法查看，确认继续删除？");
    static inline const QColor kNotAllowed = QColor(255, 77, 45);
    static constexpr double kPopDelay = 0.3;
    static constexpr int kQRCodeSize = 154;

    ~CardDetailPage() override;

    void setCardCidStr(const QString& cid) { m_cardCidStr = cid; }
    QString cardCidStr() const { return m_cardCidStr; }
    QVariantMap resultDic() const { return m_resultDic; }

    void getUserdCardMsg();
    void deleteBtnListern();
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void tellPhoneAction();
    void commpanyMessAction();
    void carMessAction();

    // A 12-character password as three groups of four with three blanks between; any other
    // length gives "".
    static QString getPaymentStr(const QString& pwd);

    QLabel* logoImage() const { return m_logoImage; }
    QPushButton* commpanyBtn() const { return m_commpanyBtn; }
    QPushButton* phoneBtn() const { return m_phoneBtn; }
    QLabel* useMessLable() const { return m_useMessLable; }
    QLabel* isWeakUseLable() const { return m_isWeakUseLable; }
    QLabel* isFeastLable() const { return m_isFeastLable; }
    QWidget* baseView() const { return m_baseView; }
    ScrollView* myScrollView() const { return m_myScrollView; }

protected:
    explicit CardDetailPage(QObject* parent = nullptr);

    void loadView() override;
    void viewDidLoad() override;

    // The page's own parts, laid out top down on the card from `top`; returns where they end.
    virtual int buildCard(QWidget* card, int top) = 0;
    virtual void fillCard(const QVariantMap& card) = 0;
    // The holiday rule's texts: allowed and not allowed, with the page's brackets.
    virtual std::pair<QString, QString> feastTexts() const;
    // Whether the delete question's "确定" first shows the busy indicator without text.
    virtual bool busyBeforeDeleting() const { return false; }
    virtual QString deleteBusyStatus() const;

    // A line of text on the card: 14-point unless said otherwise, `height` high at `top`.
    QLabel* addLine(QWidget* card, const char* outlet, int top, int height = 22, qreal size = 14);
    // The card's QR picture of `text` (none for an empty text).
    static QPixmap qrPicture(const QString& text);

private:
    // Reads the card; `read` hears whether the server's state of it came (held or not).
    void readCard(std::function<void(bool read)> read);
    void fillCommon(const QVariantMap& card);
    void deleteUserdCardMsg();
    void backPage();

    QString m_cardCidStr;
    QVariantMap m_resultDic;
    QPointer<ActGate> m_gate;
    // The server holds no such card (a read again said so).
    bool m_gone = false;
    // The deletion whose answer was lost, until the read tells how it went.
    bool m_deleteLost = false;
    QPointer<ScrollView> m_myScrollView;
    QPointer<QWidget> m_baseView;
    QPointer<QLabel> m_logoImage;
    QPointer<QPushButton> m_commpanyBtn;
    QPointer<QPushButton> m_phoneBtn;
    QPointer<QPushButton> m_introductionBtn;
    QPointer<QLabel> m_useMessLable;
    QPointer<QLabel> m_isWeakUseLable;
    QPointer<QLabel> m_isFeastLable;
};

#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The gateway settings menu, "家庭网关设置" (scene "PVNewAPSetHomePageVC" of
// "NewSmartHomeStoryboard"), pushed by the settings login with the gateway's settings (`daDic`),
// its login password (`netWorkPasswd`) and its address. Five rows of 50 points (prototype cell
// "contentCell": image tag 1000, text tag 1001, a line tag 1002 shown on the last row only):
//   0 "网关设置登录密码修改"  the password page          1 "WIFI设置"  the Wi-Fi page
//   2 "手动上传用户配置"      confirm (10000), then MSD through the codec on the current link
//   3 "恢复出厂设置"          confirm (30000), then RTF   4 "重启"  confirm (40000), then RBT
// and the unbind button "解除绑定" (object name "clearUserMsgOutlet"): confirm (50000), then UNB.
// The confirmations are alerts "温馨提示" with "取消" and "确定"; only "确定" acts, by showing the
// busy indicator "请稍后..." and sending; the indicator's cancel ends the wait of that message only
// (for MSD the codec's command wait, for the others the administration channel's message).
//
// While shown it hears "MQTT" and "Local": an answer to MSD, RTF, RBT or UNB without a text
// dismisses the indicator and, for "RS" "200" or "201", goes back; with a text and "RS" "300" it
// shows the text as an error and stays; with a text and any other "RS" it shows the text as a
// success and (but for MSD) goes back. "NoAPReply" tells "请检查网络连接". Going back (the back
// button too) returns to the settings table.
//
// Object names: "tableViewOutlet", "clearUserMsgOutlet".
class PVNewAPSetHomePageVC final : public PVBaseViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    enum Confirmation { UploadUserMsg = 10000, FactoryReset = 30000, Reboot = 40000, Unbind = 50000 };
    static constexpr qreal kRowHeight = 50;
    static constexpr int kImageTag = 1000;
    static constexpr int kTextTag = 1001;
    static constexpr int kLineTag = 1002;
    static inline const QString kCheckNetwork = QStringLiteral("请检查网络连接");
    // The message that uploads the user data.
    static inline const QString kUploadUserData = QStringLiteral("MSD");

    explicit PVNewAPSetHomePageVC(QObject* parent = nullptr);
    ~PVNewAPSetHomePageVC() override;

    QVariantMap daDic() const { return m_daDic; }
    void setDaDic(const QVariantMap& daDic) { m_daDic = daDic; }
    QString netWorkPasswd() const { return m_netWorkPasswd; }
    void setNetWorkPasswd(const QString& password) { m_netWorkPasswd = password; }
    QString tcpServerIP() const { return m_tcpServerIP; }
    void setTcpServerIP(const QString& address) { m_tcpServerIP = address; }

    QStringList talbeViewContentArr() const { return m_talbeViewContentArr; }
    QStringList talbeViewImgArr() const { return m_talbeViewImgArr; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }
    QPushButton* clearUserMsgOutlet() const { return m_clearUserMsgOutlet; }

    // The message of a confirmation.
    static QString confirmationMessage(Confirmation tag);

    void clearUserMsgBtnListern(QAbstractButton* sender);
    // A confirmation answered: button 1 ("确定") runs its action.
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);
    void updateUserMsg();
    void defaultSet();
    void rebootAP();
    void mqttAndLocal(const QVariantMap& message);
    // What a gateway message does on the page (mqttAndLocal()): a missing answer ("NoAPReply")
    // asks to check the network; an answer to the page's messages (the user data upload, factory
    // reset, reboot, unbind) without "TT" closes the busy indicator, and goes back after "RS"
    // "200" or "201"; with "TT" it shows the text, as an error after "RS" "300", else as a success
    // and back (not after the upload); any other message does nothing.
    struct Reaction {
        enum class Kind { None, CheckNetwork, Dismiss, Error, Success };
        Kind kind = Kind::None;
        QString text;
        bool back = false;
    };
    static Reaction reactionTo(const QVariantMap& message);
    void back(QAbstractButton* sender) override;

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void showConfirmation(Confirmation tag);
    // One administration message, with its busy indicator.
    void sendToGateway(const QString& type, const QString& password);
    void openConfigPage(class GatewayConfigPage* page);

    QVariantMap m_daDic;
    QString m_netWorkPasswd;
    QString m_tcpServerIP;
    QStringList m_talbeViewContentArr;
    QStringList m_talbeViewImgArr;
    QPointer<TableView> m_tableViewOutlet;
    QPointer<QPushButton> m_clearUserMsgOutlet;
};

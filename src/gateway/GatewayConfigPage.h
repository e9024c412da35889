#pragma once

#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QLineEdit;
class QPushButton;

// What the gateway's password page and Wi-Fi page share. The menu hands over the settings of the
// gateway's settings login (`daDic`, its "DA") and the gateway's address; from them the page
// takes the current login password "PW" and the LAN, WAN and Wi-Fi settings "LS", "WS", "WF".
//
// The confirm button (object name "sureBtnOutlet") tests the page's rules in their order and
// shows the first refusal as a status message; when all hold it shows the busy indicator
// "请稍后..." (its cancel ends that message) and sends the settings change (MRC) over the
// administration channel: the WAN and LAN settings as they came, the page's Wi-Fi settings and
// new login password, and the phone's date and time.
//
// While the page is shown it hears "Local": each dismisses the busy indicator; an "MRC" answer
// with a text shows it (the error look for "RS" "300", and the page stays; else the success look,
// and 0.5 s later setSucBack() returns to the settings table). An "MRC" answer "RS" "200" without
// a text is an accepted change too: it shows kAccepted the same way. Lengths are counted in UTF-16
// units.
class GatewayConfigPage : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr double kBackDelay = 0.5;
    // What an accepted change says when the gateway gave no text of its own.
    static inline const QString kAccepted = QStringLiteral("设置成功");

    ~GatewayConfigPage() override;

    QVariantMap daDic() const { return m_daDic; }
    void setDaDic(const QVariantMap& daDic) { m_daDic = daDic; }
    QString tcpServerIP() const { return m_tcpServerIP; }
    void setTcpServerIP(const QString& address) { m_tcpServerIP = address; }

    // Taken from daDic when the page loads.
    QString userOldPassWd() const { return m_userOldPassWd; }
    QVariantMap lanApMsg() const { return m_lanApMsg; }
    QVariantMap wanApMsg() const { return m_wanApMsg; }
    QVariantMap wlanApMsg() const { return m_wlanApMsg; }

    void sureBtnListern(QAbstractButton* sender);
    void didSetAPWith(const QVariantMap& message);
    void setSucBack();

protected:
    // One field of the form, top to bottom.
    struct Row {
        QString title;
        QString name;
        QString placeholder;
        bool secret = false;
    };

    GatewayConfigPage(const QString& title, QList<Row> rows, QObject* parent);

    // The first rule that fails, as its message; empty when all hold.
    virtual QString refusal() const = 0;
    // "WF" and "NP" of the change.
    virtual QVariantMap newWifi() const = 0;
    virtual QString newPassword() const = 0;

    // The field of row `index`.
    QString textOf(int index) const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_pageTitle;
    QList<Row> m_rows;
    QList<QPointer<QLineEdit>> m_fields;
    QPointer<QPushButton> m_sureBtnOutlet;
    QVariantMap m_daDic;
    QString m_tcpServerIP;
    QString m_userOldPassWd;
    QVariantMap m_lanApMsg;
    QVariantMap m_wanApMsg;
    QVariantMap m_wlanApMsg;
};

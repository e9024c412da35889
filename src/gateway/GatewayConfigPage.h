#pragma once

#include "shell/PVBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActGate;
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
//
// The change goes through the page's gate (ActGate), one at a time. An answered change (accepted
// or refused) leaves the gateway's settings known. One whose answer did not come (no answer in
// time, a lost connection, the person's cancel) has the page read the settings again with the
// settings login (GRC), quietly, before its next change: with the password it sent, then with
// the one before. When the settings hold what was sent, the page goes on as after an accepted
// change (kAccepted, back to the settings table); else it takes the settings read as its own and
// stays.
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
    // Takes the current password and the LAN, WAN and Wi-Fi settings from the settings login's "DA".
    void takeSettings(const QVariantMap& settings);
    // The change was made: `text` in the success look, and back to the settings table.
    void showAccepted(const QString& text);
    // The gate's re-read: the settings login with each of `passwords` in turn until one is taken.
    void readSettings(QStringList passwords, std::function<void(bool read)> settled);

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
    QPointer<ActGate> m_gate;
    // What the latest change sent: its "WF" and "NP".
    QVariantMap m_sentWifi;
    QString m_sentPassword;
};

#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>

// "付款码支付": the cash wallet's pay code, which a merchant takes to charge the wallet. It opens on
// the code its opener fetched ("付款码：%@") and fetches a new one ("cash/paycode") every 60 s while
// on screen and on a tap of the refresh button; after a new code ("付款码 : %@") the new-code panel
// shows for 2 s. A failed fetch stops the automatic refresh until the next tap. Leaving the page
// stops both timers for good. The code shows as text only.
//
// Object names for tests: the outlet names below.
class PVNewPaymentVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("付款码支付");
    static constexpr double kPaymentSeconds = 60;
    static constexpr double kUpdateSeconds = 2;

    explicit PVNewPaymentVC(QObject* parent = nullptr);
    ~PVNewPaymentVC() override;

    // The code as shown: a code of exactly 12 characters as three groups of four with three blanks
    // between them; any other length gives "".
    static QString getPaymentStr(const QString& code);

    QVariantMap dataDic() const { return m_dataDic; }
    void setDataDic(const QVariantMap& dataDic) { m_dataDic = dataDic; }

    void paymentUpdatView1BtnListern(QAbstractButton* sender);

    QTimer* paymentTimer() const { return m_paymentTimer; }
    QTimer* updateTimer() const { return m_updateTimer; }
    QLabel* barcodeLblOutlet() const { return m_barcodeLblOutlet; }
    QWidget* paymentUpdatView1Outlet() const { return m_paymentUpdatView1Outlet; }
    QWidget* paymentUpdatView2Outlet() const { return m_paymentUpdatView2Outlet; }
    QPushButton* paymentUpdatView1BtnOutlet() const { return m_paymentUpdatView1BtnOutlet; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void getPaymentMsg();
    void paymentTime();
    void updateTime();
    void startPaymentTimer();
    void stopPaymentTimer();
    void stopUpdateTimer();

    QVariantMap m_dataDic;
    bool m_left = false; // the page has gone off screen: no timer starts again
    QPointer<QTimer> m_paymentTimer;
    QPointer<QTimer> m_updateTimer;
    QPointer<QLabel> m_barcodeLblOutlet;
    QPointer<QLabel> m_paymentMsgLblOutlet;
    QPointer<QLabel> m_barcodeMsgLblOutlet;
    QPointer<QLabel> m_barCodeImgOutlet;
    QPointer<QLabel> m_erweimaImgOutlet;
    QPointer<QWidget> m_paymentUpdatView1Outlet;
    QPointer<QWidget> m_paymentUpdatView2Outlet;
    QPointer<QPushButton> m_paymentUpdatView1BtnOutlet;
};

#pragma once

#include "platform/foundation/Clock.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariantMap>

// "付款码支付": the cash wallet's pay code, which a merchant takes to charge the wallet. It opens on
// the code its opener fetched ("付款码：%@") and fetches a new one ("cash/paycode") every 60 s while
// on screen and on a tap of the refresh button; after a new code ("付款码 : %@") the new-code panel
// shows for 2 s. A failed fetch stops the automatic refresh until the next tap; its message shows
// only while the page is on screen (never over a page covering it). A page pushed over
// it (or leaving it) stops both timers; when the page shows again, however it came back, a code
// 60 s old or older is fetched again at once, and a younger one is renewed when its 60 s are up
// (the new-code panel has ended). A code's age is the time that passed (a Stopwatch), whatever
// the wall clock was set to meanwhile. The code shows as text only.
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
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void getPaymentMsg();
    void paymentTime();
    void updateTime();
    void startPaymentTimer(double seconds = kPaymentSeconds);
    // A new code on the page: its 60 s count from now.
    void codeShown();
    void stopPaymentTimer();
    void stopUpdateTimer();

    QVariantMap m_dataDic;
    bool m_left = false;     // the page is off screen: no timer runs until it shows again
    bool m_renewing = false; // the 60 s renewal runs (not after a failed fetch)
    bool m_fetching = false; // a code is being fetched
    Stopwatch m_codeAge;     // since the code shown came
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

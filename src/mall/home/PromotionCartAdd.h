#pragma once

#include "platform/ui/controls/TouchEvent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QAbstractButton;
class QWidget;
class TableView;
class ViewController;

// Adding a group-buy or 8 pm row's product to the cart: the add request once per tap; an accepted
// add flies the product from its cart button to the cart and counts it when the flight lands (so
// flights in the air together count each, and an add whose page went meanwhile still counts); a
// lost reply re-reads the cart count and says "网络异常"; a refusal shows the server's message.
// After a lost reply or a refusal no add goes until the count has been read again (CartChangeGate).
// The panel's way (the policy's addShowsBusy): the busy indicator while it runs, "添加成功", the
// re-login alert when the login was taken over, a message toast over the whole window. It goes
// with its page, and reaches it through what the page offers (Host).
class PromotionCartAdd final : public QObject {
    Q_OBJECT
public:
    static inline const QString kAddFailed = QStringLiteral("网络异常");
    static inline const QString kAdded = QStringLiteral("添加成功");
    static constexpr double kToastSeconds = 0.75;

    // What the adding page offers.
    class Host {
    public:
        virtual ~Host() = default;
        // Whether an add goes the panel's way (above).
        virtual bool addShowsBusy() const = 0;
        // The page whose window the flight crosses and which presents the re-login alert.
        virtual ViewController* hostPage() = 0;
        // The rows' table, whose cart buttons the flights start from.
        virtual TableView* tableView() const = 0;
        // The view the toasts show in.
        virtual QWidget* toastView() = 0;
    };

    // `owner` is the page the add goes with (`host`'s object).
    PromotionCartAdd(Host* host, QObject* owner);

    void add(const QVariantMap& fields, QAbstractButton* button, const TouchEvent& event);

private:
    void takeReply(const QVariant& reply, QAbstractButton* button, const TouchEvent& event);
    void toast(const QString& text, bool overWindow = false);

    Host* m_host;
};

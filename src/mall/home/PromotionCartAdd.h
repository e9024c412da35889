#pragma once

#include "platform/ui/controls/TouchEvent.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

class LSJuHuaSuanCore;
class QAbstractButton;

// Adding a group-buy or 8 pm row's product to the cart: the add request once per tap; an accepted
// add flies the product from its cart button to the cart and counts it when the flight lands (so
// flights in the air together count each, and an add whose page went meanwhile still counts); a
// lost reply re-reads the cart count and says "网络异常"; a refusal shows the server's message.
// After a lost reply or a refusal no add goes until the count has been read again (CartChangeGate).
// The panel's way (the policy's addShowsBusy): the busy indicator while it runs, "添加成功", the
// re-login alert when the login was taken over, a message toast over the whole window.
class PromotionCartAdd final : public QObject {
    Q_OBJECT
public:
    explicit PromotionCartAdd(LSJuHuaSuanCore* core);

    void add(const QVariantMap& fields, QAbstractButton* button, const TouchEvent& event);

private:
    void takeReply(const QVariant& reply, QAbstractButton* button, const TouchEvent& event);
    void toast(const QString& text, bool overWindow = false);

    QPointer<LSJuHuaSuanCore> m_core;
};

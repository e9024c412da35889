#pragma once

#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstate.h"
#include "sim/estate/DemoMessages.h"
#include "sim/estate/DemoOffice.h"
#include "sim/estate/DemoStoredFiles.h"
#include "sim/http/SimHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The state behind the demo estate's answers: the estate, its office, the message centre, the
// stored files, the sessions, the SMS codes sent and the request being answered; with the steps the
// handlers of several areas take (who asks, which of their houses, a code sent or used, the photos
// a request carries) and the replies in the base server's envelope.
class DemoEstateService final {
public:
    using Account = DemoEstate::Account;

    // A login (or registration) of an account on a device.
    struct Session {
        QString token;
        qint64 uid = 0;
        QString imei;
        QDateTime since;
        bool current = true; // false once the account logged in on another device
    };

    // Where the cash a resident wins at a door goes: told the account, the amount in yuan and the
    // time of the opening.
    using CashPrizes = std::function<void(qint64 uid, double yuan, const QDateTime& when)>;

    // What the estate says when it refuses (code 300), where handlers of more than one area say it.
    static inline const QString kNoUser = QStringLiteral("用户不存在");
    static inline const QString kWrongPassword = QStringLiteral("密码错误");
    static inline const QString kNoVillage = QStringLiteral("小区不存在");
    static inline const QString kNotBound = QStringLiteral("您未绑定该房间");
    static inline const QString kNotAPhoto = QStringLiteral("图片格式有误");

    enum class Purpose { Register, ResetPassword, Account, Bind, Unbind, ChangePhone };

    // An SMS code sent: what it is for, and for whom.
    struct SmsSession {
        QString id;
        Purpose purpose = Purpose::Register;
        QString phone;
        qint64 uid = 0;
        qint64 hid = 0;
    };

    // Answers in the envelope of that server, which gives its address too.
    DemoEstateService(const BaseServerSim& server, DemoEstate estate);

    DemoEstate& estate() { return m_estate; }
    const DemoEstate& estate() const { return m_estate; }
    DemoOffice& office() { return m_office; }
    DemoMessages& messages() { return m_messages; }
    const DemoMessages& messages() const { return m_messages; }
    DemoStoredFiles& files() { return m_files; }
    QList<Session> sessions() const { return m_sessions; }
    // The server's own address, for the addresses the answers give.
    QString origin() const;

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const;
    // Cash won at a door, for the account's wallet (DemoEstateServer::setCashPrizes).
    void setCashPrizes(CashPrizes prizes) { m_cashPrizes = std::move(prizes); }
    void payCashPrize(qint64 uid, double yuan) const {
        if (m_cashPrizes) m_cashPrizes(uid, yuan, now());
    }

    SimResponse ok(const QVariant& result) const;
    SimResponse refuse(const QString& message) const;

    // The request being answered (nothing between requests), for the handlers that read its file
    // parts.
    void setRequest(const SimRequest* request) { m_request = request; }
    // The data of the request's file parts "file", in order.
    QList<QByteArray> fileParts() const;
    // The file parts "file", each a picture; nothing when one is not.
    std::optional<QList<QByteArray>> photoParts() const;
    // Keeps the photos as "<prefix><id>-<n>.jpg", n from 1; their paths.
    QStringList keepPhotos(const QString& prefix, qint64 id, const QList<QByteArray>& photos);

    // Whether the request carries the device id of a session that a later login of the same
    // account on another device ended.
    bool takenOver(const QVariantMap& fields) const;
    // A login of the account on a device; the account's sessions on other devices end. The token.
    QString openSession(qint64 uid, const QString& imei);

    // The account named by "uid", or the refusal.
    std::optional<Account> user(const QVariantMap& fields, QString* refusal) const;
    // The account of "uid" when "password" is its password; else the refusal.
    std::optional<Account> owner(const QVariantMap& fields, QString* refusal) const;

    std::optional<DemoEstate::Node> house(const QVariantMap& fields, const QString& key) const;
    // The house "hid" when the account has it bound, or the refusal.
    std::optional<DemoEstate::Node> boundHouse(const Account& account, const QVariantMap& fields,
                                               QString* refusal) const;
    // The village's name and the house's.
    QString houseName(qint64 hid) const;
    // The bound house's record with its binding id "bid".
    QVariantMap bindingRecord(const DemoEstate::Binding& binding) const;
    // The account's bound houses, each with its binding id "bid".
    QVariantList bindList(qint64 uid) const;
    // The villages of the account's bound houses, each once.
    QList<qint64> villagesOf(qint64 uid) const;

    // Sends the demo code: a new SMS session, logged with the code.
    SimResponse sendCode(SmsSession session, const QString& path);
    // Checks "code" against the codes sent for this purpose and subject ("sessionKey" names the
    // session when the request gives one); a code that passes is used up. The refusal, or nothing.
    std::optional<QString> useCode(const QVariantMap& fields, const QString& sessionKey,
                                   const std::function<bool(const SmsSession&)>& subject);

private:
    const BaseServerSim& m_server;
    DemoEstate m_estate;
    DemoOffice m_office;
    DemoMessages m_messages;
    DemoStoredFiles m_files;
    const SimRequest* m_request = nullptr;
    QList<Session> m_sessions;
    QList<SmsSession> m_smsSessions;
    int m_smsSerial = 0;
    std::function<QDateTime()> m_clock;
    CashPrizes m_cashPrizes;
};

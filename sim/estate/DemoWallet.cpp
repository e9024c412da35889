/*
 * Keeps the accounts' wallet records and answers the advert server's paths for the record list,
 * the pay code and the total. Records are held newest first, each with the balance after it, so
 * the first record's balance is the wallet's total. The handlers and the caller of serve() share
 * one book, so a credit() shows in the next reply. Whoever adds records must keep that order and
 * fill in the balance.
 */
#include "sim/estate/DemoWallet.h"

#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/DemoEstateServer.h"

#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>

namespace DemoWallet {

namespace {
const QString kUnknownUser = QStringLiteral("用户不存在");

// The id is returned only when the estate has such an account, so a handler that gets one can go
// straight to the wallet.
std::optional<qint64> accountId(const DemoEstateServer* estate, const QVariant& uid) {
    bool ok = false;
    const qint64 id = uid.toString().toLongLong(&ok);
    if (!ok || !estate || !estate->estate().account(id)) return std::nullopt;
    return id;
}

// {"code": 300, "msg", "ErrorInfo"}: the wallet server says why in "ErrorInfo".
SimResponse refusal(const AdvertServerSim* advert, const QString& reason) {
    // The reason is sent twice, once through the ordinary envelope and once under the extra key.
    QJsonObject envelope = advert->messageEnvelope(kUnknownUserCode, reason);
    envelope.insert(QStringLiteral("ErrorInfo"), reason);
    return SimResponse::json(envelope);
}

// Built as text digit by digit, so leading zeros are kept and the length is always kPayCodeLength.
QString newPayCode() {
    QString code;
    for (int digit = 0; digit < kPayCodeLength; ++digit)
        code += QChar(u'0' + QRandomGenerator::global()->bounded(10));
    return code;
}
} // namespace

// Status "0" picks the records of type "0" and status "1" picks those of another type; any other
// status, an empty one included, gives the full list. The order is kept, and so are the balances,
// which still count the records left out.
QVariantList filtered(const QVariantList& records, const QString& status) {
    if (status != QLatin1String("0") && status != QLatin1String("1")) return records;
    QVariantList chosen;
    for (const QVariant& record : records) {
        const bool expense = record.toMap().value(QStringLiteral("type")).toString() == QLatin1String("0");
        if (expense == (status == QLatin1String("0"))) chosen << record;
    }
    return chosen;
}

void credit(const Book& book, qint64 uid, double yuan, const QString& event, const QDateTime& when) {
    if (!book) return;
    // operator[] creates an empty list for an account without a wallet, so its first credit starts
    // from a balance of 0.
    QVariantList& records = (*book)[uid];
    const double before =
        records.isEmpty() ? 0.0 : records.first().toMap().value(QStringLiteral("balance")).toDouble();
    // Rounds to whole cents so that binary fractions do not pile up over many credits: 0.1 + 0.2
    // is stored as 0.3, not 0.30000000000000004.
    const double balance = std::round((before + yuan) * 100) / 100;
    // The new record must go to the front, since the next credit and "cash/total" read the balance
    // from the first one.
    records.prepend(
        QVariantMap{{QStringLiteral("event"), event},
                    {QStringLiteral("price"), yuan},
                    {QStringLiteral("type"), QStringLiteral("1")},
                    {QStringLiteral("balance"), balance},
                    {QStringLiteral("time"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
}

Book serve(const DemoEstateServer* estate, const DemoMall& mall, AdvertServerSim* advert) {
    // Turns null if the estate server is destroyed; accountId() then finds no account and requests
    // are refused.
    QPointer<const DemoEstateServer> source(estate);
    // The book starts from the mall's wallets as they are at this call; later credits go into this
    // hash and leave the mall unchanged. Each handler that captures the pointer shares ownership,
    // so the book lasts as long as any of them.
    const Book wallets = std::make_shared<QHash<qint64, QVariantList>>(mall.wallets());
    advert->route(
        QStringLiteral("POST"), advert->fullPath(QStringLiteral("cash/record")),
        [source, wallets, advert](const SimRequest& request) {
            const auto id = accountId(source, request.form.value(QStringLiteral("uid")));
            if (!id) return refusal(advert, kUnknownUser);
            bool pageOk = false;
            bool sizeOk = false;
            const qint64 pageNo = request.form.value(QStringLiteral("pageNo")).toString().toLongLong(&pageOk);
            const qint64 pageSize =
                request.form.value(QStringLiteral("pageSize")).toString().toLongLong(&sizeOk);
            // Unlike the estate's own lists, there are no defaults here: a missing or unreadable
            // page number or size is refused.
            if (!pageOk || !sizeOk || pageNo < 1 || pageSize < 1)
                return refusal(advert, QStringLiteral("参数错误"));
            // value() gives an empty list for an account without a wallet and adds nothing to the
            // book. Filtering comes before paging, so the page count is that of the chosen
            // records.
            const QVariantList records =
                filtered(wallets->value(*id), request.form.value(QStringLiteral("status")).toString());
            // Rounds up: 7 records at 3 a page make (7 + 2) / 3 = 3 pages, and page 3 holds the
            // single record at index 6.
            const qint64 totalPage = (qint64(records.size()) + pageSize - 1) / pageSize;
            QVariantMap page{{QStringLiteral("pageNo"), pageNo}, {QStringLiteral("totalPage"), totalPage}};
            // Must be settled before the page check below: with no records totalPage is 0, so even
            // page 1 would be refused as past the end.
            if (records.isEmpty()) {
                page.insert(QStringLiteral("result"), QVariant::fromValue(nullptr));
                return SimResponse::json(advert->successEnvelope(page));
            }
            if (pageNo > totalPage) return refusal(advert, QStringLiteral("暂无更多数据"));
            page.insert(QStringLiteral("result"), records.mid((pageNo - 1) * pageSize, pageSize));
            return SimResponse::json(advert->successEnvelope(page));
        });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("cash/paycode")),
                  [source, advert](const SimRequest& request) {
                      // The account check is all the id is used for: the code is drawn afresh for
                      // each request and is not stored here.
                      if (!accountId(source, request.form.value(QStringLiteral("uid"))))
                          return refusal(advert, kUnknownUser);
                      return SimResponse::json(
                          advert->successEnvelope(QVariantMap{{QStringLiteral("pwd"), newPayCode()}}));
                  });
    advert->route(QStringLiteral("POST"), advert->fullPath(QStringLiteral("cash/total")),
                  [source, wallets, advert](const SimRequest& request) {
                      const auto id = accountId(source, request.form.value(QStringLiteral("uid")));
                      if (!id) return refusal(advert, kUnknownUser);
                      const QVariantList records = wallets->value(*id);
                      // An account without records has a total of 0. The figure is sent as a bare
                      // number, not inside an object.
                      const double balance =
                          records.isEmpty()
                              ? 0.0
                              : records.first().toMap().value(QStringLiteral("balance")).toDouble();
                      return SimResponse::json(advert->successEnvelope(balance));
                  });
    // The caller needs this pointer to pass to credit(); a copy of the hash would not reach the
    // handlers.
    return wallets;
}

} // namespace DemoWallet

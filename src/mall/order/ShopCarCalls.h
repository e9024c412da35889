#pragma once

#include "CartChangeGate.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class AppHTTPClient;
class ViewController;

// What the cart page's rows share for their server calls on the mall API server: the change
// dictionaries they send the page, the texts, and the answers to a re-login and a refused delete.
namespace ShopCarCalls {

inline const QString kStatus = QStringLiteral("status");
inline const QString kGoods = QStringLiteral("goods");
inline const QString kMerchantId = QStringLiteral("merchantId");
inline const QString kTotalPrice = QStringLiteral("totalPrice");
inline const QString kSelected = QStringLiteral("selected");
inline const QString kChangeCount = QStringLiteral("changeCount");
inline const QString kDelete = QStringLiteral("delete");
inline const QString kDeleteAll = QStringLiteral("deletAllData");
inline const QString kAccountMoney = QStringLiteral("accountMoney");
// A change the server may have made or not (its answer lost, or one the rows do not know): the
// page reads the cart and the cart count again instead of keeping what it shows.

inline const QString kDeleted = QStringLiteral("删除成功");
inline const QString kDeleteFailed = QStringLiteral("删除失败");
inline const QString kSendFailed = QStringLiteral("发送失败");
inline const QString kSaveFailed = QStringLiteral("保存失败");

using ChangeResult = std::function<void(const QVariantMap& change)>;

// A POST of `path` with `fields` on the client, waited for with the busy indicator (with
// `busyText`, which may be empty), whose cancel cancels that request. `replied` gets the
// decoded reply, `failed` a failed request; neither runs once `context` is gone.
void post(AppHTTPClient* client, const QString& path, const QVariantMap& fields, const QString& busyText,
          QObject* context, std::function<void(const QVariant& reply)> replied, std::function<void()> failed);
// A change of the cart's quantities (a step, a removal) through the page's gate: nothing is sent
// while the gate holds changes back (answers false then). Otherwise as post(); `replied` handles
// the reply and says how the change ended, a failed request ends it unsettled after `failed`, and
// the gate hears the end even when `context` went meanwhile.
bool postChange(CartChangeGate* gate, AppHTTPClient* client, const QString& path, const QVariantMap& fields,
                const QString& busyText, QObject* context,
                std::function<CartChangeGate::Outcome(const QVariant& reply)> replied,
                std::function<void()> failed);
// How a change's reply ends it: code 200 accepted, 400 the login lost, any other unsettled.
CartChangeGate::Outcome outcomeOf(const QVariant& reply);
// Code 400: the busy indicator goes and the shared re-login alert shows over the cart page.
void relogin(ViewController* owner);
// The reply to a removal: code 200 ends the busy indicator with `successText` (or closes it when
// that is empty) and answers true; 400 shows the re-login alert over the cart page; another code
// ends it with the reply's "msg", or "删除失败", so that a refused removal never reads as done.
bool deleteAccepted(const QVariant& reply, ViewController* owner, const QString& successText);
// A removal whose answer was lost: "删除失败" for 1 s.
void deleteFailed();

} // namespace ShopCarCalls

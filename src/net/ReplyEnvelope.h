#pragma once

#include <QString>
#include <QVariant>

// The members and codes of the JSON envelopes in which the operator's servers answer:
// - base server and its smart-home branch, advert and wallet server: {"code", "result" | "msg"};
// - mall API server: {"code", "data" | "msg"};
// - smart-home cloud server: {"ret"}.
// Code 200 is success, 300 carries a message for the user in "msg", 400 means that the login was
// taken over on another device. The clients never look into an envelope; callers do, with these.
namespace ReplyEnvelope {
inline const QString Code = QStringLiteral("code");
inline const QString Result = QStringLiteral("result");
inline const QString Msg = QStringLiteral("msg");
inline const QString Data = QStringLiteral("data");
inline const QString Ret = QStringLiteral("ret");

constexpr int Success = 200;
constexpr int Message = 300;
constexpr int LoginTakenOver = 400;

// "code" of a reply, given as a number or as its decimal text; -1 when it is neither (or the reply
// is no dictionary).
int code(const QVariant& reply);
// "msg" of a reply as text; "" when it is missing or null (or the reply is no dictionary).
QString message(const QVariant& reply);
} // namespace ReplyEnvelope

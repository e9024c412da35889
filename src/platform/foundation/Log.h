#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QNetworkCookie;
class QUrl;

// Plain-text logging without levels, as the app writes to the system log: one line per call on
// standard error (through Qt's message handler, so tests can expect a line with
// QTest::ignoreMessage(QtInfoMsg, ...)), ended by a newline.
//
// Every line belongs to an area, a category of Qt's logging, so that Qt's logging rules choose
// at run time what is logged (QT_LOGGING_RULES="nestwick.gateway.info=false" hides the gateway's
// lines; QLoggingCategory::setFilterRules() does the same from code). A line's area is the folder
// of the file that writes it, found from the call's source location: "src/gateway/..." logs under
// "nestwick.gateway", "src/mall/order/..." under "nestwick.mall.order", "sim/broker/..." under
// "nestwick.sim.broker". The areas that cut across folders are named where a line belongs to one:
// http(), broker() and push() (docs/logging.md).
//
// The log never carries a password, a session id, a token or a device id. Code that logs a value
// it did not make itself (a reply, a request's fields, a cookie, a stored record, a URL) renders
// it with describe(), cookie() or url() below, which write every secret as kMask.
namespace Log {
// The line under the area of the file that calls (`file` is the caller's, as the compiler names
// it: the builtin behind std::source_location, which clang gives only from version 15 on).
void write(const QString& text, const char* file = __builtin_FILE());
// The line under `area`.
void write(const QLoggingCategory& area, const QString& text);

// The areas that cut across folders: the operator's HTTP API ("nestwick.http"), the cloud broker
// and its MQTT client ("nestwick.broker"), push messages ("nestwick.push").
const QLoggingCategory& http();
const QLoggingCategory& broker();
const QLoggingCategory& push();
// The area of lines written from the file at `path`, as the compiler names it: "nestwick." and
// the folders below the last "src" or from the last "sim" of the path, joined with dots; just
// "nestwick" for a file in neither or directly in src/.
const QLoggingCategory& areaOf(const char* path);

// What the log shows in place of a secret.
inline constexpr QLatin1String kMask("***");

// Whether a member of this name holds a secret. The name is cut into words at separators
// ("_", "-", ".", spaces), at lower-to-upper case changes ("sessionId", "SessionID", "JSONToken")
// and between letters and digits; words are compared in lower case, a plural "s" left off. A name
// is secret when one of its words
//  - ends in password, passwd, pwd, token, sessionid, deviceid, imei, uuid or udid ("newPwd",
//    "access_token", "PASSWORD", "tokens", and names written in one run: "newpassword",
//    "JSESSIONID", "userimei");
//  - is session, sessid or cookie ("session", "sessionCount": any session is masked);
//  - is "session" or "device" followed by "id" ("session_id", "DEVICE-ID").
// Besides, the whole names that addSecretNames() registered, as written (a longer name holding
// one is not).
// A secret word inside another word, or "device" and "id" apart, name no secret: "possession",
// "tokenizer", "passport", "deviceType", "userId", "did" (a door's id) stay readable.
bool isSecretKey(QStringView key);
// Registers member names that are secret only as a whole name, as written: short names of a
// message format that the words above cannot tell (the layer that owns the format registers them
// before its first message is logged).
void addSecretNames(const QStringList& names);

// The "%@" text of a value (Foundation::describe) with the value of every secret member of a
// dictionary, at any depth and inside lists, written as kMask. A secret member whose value is
// null stays null: there is no secret in it, and the reader learns that none came.
QString describe(const QVariant& value);

// A message's text as it came, with the value of every member of a secret name written as kMask:
// each "name": value pair in it (a JSON string, number or literal; the text need not be whole
// JSON, a message cut short or wrapped in other text is masked the same). For raw payloads (a
// gateway message, an MQTT publish) that the log shows as text.
QString text(const QString& message);

// A cookie in its raw form ("name=***; domain=...; path=/"): a cookie's value is always written
// as kMask, whatever its name, since cookies carry sessions and tokens.
QString cookie(const QNetworkCookie& cookie);

// A URL with its password left out and the value of every query field with a secret name
// written as kMask ("...?uid=7&imei=***").
QString url(const QUrl& url);
} // namespace Log

// Logs an uncaught exception before the process ends: the handler gets the exception's text and
// the call-stack symbols. install() without a handler logs "CRASH: %@" with the exception and
// "Stack Trace: %@" with the call stack. The process still ends as it would have.
namespace CrashLogger {
using Handler = std::function<void(const QString& exception, const QStringList& callStack)>;
void install(Handler handler = {});
void logException(const QString& exception, const QStringList& callStack);
QStringList callStackSymbols();
} // namespace CrashLogger

#include "Log.h"

#include "Foundation.h"

#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QNetworkCookie>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <typeinfo>

namespace {
// The category name of a file's lines (see Log::areaOf).
QByteArray areaName(QByteArrayView path) {
    const QList<QByteArray> parts = path.toByteArray().split('/');
    qsizetype root = -1;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        if (parts[i] == "src" || parts[i] == "sim") root = i;
    QByteArray area("nestwick");
    if (root < 0) return area;
    for (qsizetype i = parts[root] == "sim" ? root : root + 1; i + 1 < parts.size(); ++i)
        area += '.' + parts[i];
    return area;
}
} // namespace

const QLoggingCategory& Log::areaOf(const char* path) {
    // One category per area for the process (a category keeps its name's pointer); files of one
    // area share it.
    // The tables are never destroyed (a line may be written while the process ends), and stay
    // reachable: what they hold lives as long as the process.
    static QMutex mutex;
    static auto* byArea = new QHash<QByteArray, const QLoggingCategory*>;
    static auto* byPath = new QHash<const char*, const QLoggingCategory*>;
    QMutexLocker lock(&mutex);
    if (const QLoggingCategory* known = byPath->value(path)) return *known;
    const QByteArray area = areaName(QByteArrayView(path, qsizetype(std::strlen(path))));
    const QLoggingCategory*& category = (*byArea)[area];
    // A category keeps its name's pointer: both live as long as the process.
    if (!category) category = new QLoggingCategory(qstrdup(area.constData()));
    byPath->insert(path, category);
    return *category;
}

const QLoggingCategory& Log::http() {
    static const QLoggingCategory category("nestwick.http");
    return category;
}

const QLoggingCategory& Log::broker() {
    static const QLoggingCategory category("nestwick.broker");
    return category;
}

const QLoggingCategory& Log::push() {
    static const QLoggingCategory category("nestwick.push");
    return category;
}

void Log::write(const QString& text, const char* file) {
    write(areaOf(file), text);
}

void Log::write(const QLoggingCategory& area, const QString& text) {
    qCInfo(area).noquote() << text;
}

namespace {
// Endings that name a secret, as a whole word ("pwd", "Token") or at the end of a word written in
// one run ("newpassword", "accesstoken", "JSESSIONID").
const QStringList kSecretEndings = {
    QStringLiteral("password"), QStringLiteral("passwd"),    QStringLiteral("pwd"),
    QStringLiteral("token"),    QStringLiteral("sessionid"), QStringLiteral("deviceid"),
    QStringLiteral("imei"),     QStringLiteral("uuid"),      QStringLiteral("udid"),
};
// Words that name a secret only as whole words: ordinary words end in "session" ("possession").
const QStringList kSecretWords = {QStringLiteral("session"), QStringLiteral("sessid"),
                                  QStringLiteral("cookie")};
// Short names that are a secret only as the whole name, as written (Log::addSecretNames).
struct SecretNames {
    QMutex mutex;
    QStringList names;
};
SecretNames& secretNames() {
    static SecretNames registered;
    return registered;
}
// Two words that name a secret together ("session_id", "deviceId").
const QList<std::pair<QString, QString>> kSecretPairs = {
    {QStringLiteral("session"), QStringLiteral("id")},
    {QStringLiteral("device"), QStringLiteral("id")},
};

// The name's words, in lower case: cut at every character that is no letter or digit, at a change
// from a lower-case letter or digit to an upper-case one ("sessionId"), before the last capital of
// a run that goes on in lower case ("JSONToken" -> json, token) and between letters and digits.
QStringList wordsOf(QStringView key) {
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty()) words.append(word.toLower());
        word.clear();
    };
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (!c.isLetterOrNumber()) {
            flush();
            continue;
        }
        if (!word.isEmpty()) {
            const QChar previous = word.back();
            const bool lowerToUpper = c.isUpper() && (previous.isLower() || previous.isDigit());
            const bool endOfCapitals =
                c.isUpper() && previous.isUpper() && i + 1 < key.size() && key[i + 1].isLower();
            const bool letterDigit = c.isDigit() != previous.isDigit();
            if (lowerToUpper || endOfCapitals || letterDigit) flush();
        }
        word.append(c);
    }
    flush();
    return words;
}

// The word without a plural "s".
QString singular(const QString& word) {
    return word.size() > 1 && word.endsWith(u's') ? word.chopped(1) : word;
}

bool isSecretWord(const QString& word) {
    const QString stem = singular(word);
    if (kSecretWords.contains(stem)) return true;
    for (const QString& ending : kSecretEndings)
        if (stem.endsWith(ending)) return true;
    return false;
}

// A copy of the value with the value of every secret member written as the mask.
QVariant masked(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = Log::isSecretKey(it.key()) && !Foundation::isNil(it.value()) ? QVariant(Log::kMask)
                                                                                      : masked(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& item : list)
            item = masked(item);
        return list;
    }
    default:
        return value;
    }
}

// "a=1&token=2" with the secret fields' values masked; the text itself when it holds no field.
QString maskedQuery(const QString& text) {
    if (!text.contains(u'=')) return text;
    QUrlQuery query(text);
    QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyEncoded);
    for (auto& item : items)
        if (Log::isSecretKey(QUrl::fromPercentEncoding(item.first.toUtf8()))) item.second = Log::kMask;
    query.setQueryItems(items);
    return query.query(QUrl::FullyEncoded);
}
} // namespace

void Log::addSecretNames(const QStringList& names) {
    SecretNames& registered = secretNames();
    QMutexLocker lock(&registered.mutex);
    for (const QString& name : names)
        if (!registered.names.contains(name)) registered.names.append(name);
}

bool Log::isSecretKey(QStringView key) {
    {
        SecretNames& registered = secretNames();
        QMutexLocker lock(&registered.mutex);
        for (const QString& name : std::as_const(registered.names))
            if (key == name) return true;
    }
    const QStringList words = wordsOf(key);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (isSecretWord(words[i])) return true;
        if (i + 1 < words.size() && kSecretPairs.contains({words[i], singular(words[i + 1])})) return true;
    }
    return false;
}

QString Log::describe(const QVariant& value) {
    return Foundation::describe(masked(value));
}

QString Log::text(const QString& message) {
    // A member's name (a JSON string), its colon, then its value: a string with its escapes, or a
    // run up to the next delimiter (a number, true, false, null). An object or a list is no value
    // here: the members inside it are read on their own.
    static const QRegularExpression member(
        QStringLiteral(R"re("((?:[^"\\]|\\.)*)"(\s*:\s*)("(?:[^"\\]|\\.)*"?|[^,{}\[\]\s"]*))re"));
    QString shown;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = member.globalMatch(message);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (!isSecretKey(match.capturedView(1))) continue;
        shown += message.mid(from, match.capturedStart(3) - from);
        shown +=
            match.capturedView(3).startsWith(u'"') ? QStringLiteral("\"%1\"").arg(kMask) : QString(kMask);
        from = match.capturedEnd(3);
    }
    shown += message.mid(from);
    return shown;
}

QString Log::cookie(const QNetworkCookie& cookie) {
    QNetworkCookie shown(cookie);
    shown.setValue(QByteArray(kMask.data(), kMask.size()));
    return QString::fromUtf8(shown.toRawForm());
}

QString Log::url(const QUrl& url) {
    QUrl shown = url.adjusted(QUrl::RemovePassword);
    if (shown.hasQuery()) shown.setQuery(maskedQuery(shown.query(QUrl::FullyEncoded)), QUrl::StrictMode);
    if (shown.hasFragment())
        shown.setFragment(maskedQuery(shown.fragment(QUrl::FullyEncoded)), QUrl::StrictMode);
    return shown.toString();
}

namespace {
CrashLogger::Handler& handler() {
    static CrashLogger::Handler h;
    return h;
}

[[noreturn]] void onTerminate() {
    QString what = QStringLiteral("unknown exception");
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = QStringLiteral("%1: %2").arg(QString::fromLatin1(typeid(e).name()),
                                                QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } else {
        what = QStringLiteral("terminate called without an exception");
    }
    const QStringList stack = CrashLogger::callStackSymbols();
    if (handler())
        handler()(what, stack);
    else
        CrashLogger::logException(what, stack);
    std::abort();
}
} // namespace

QStringList CrashLogger::callStackSymbols() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList out;
    if (char** symbols = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            out << QString::fromLocal8Bit(symbols[i]);
        std::free(symbols);
    }
    return out;
}

void CrashLogger::logException(const QString& exception, const QStringList& callStack) {
    Log::write(QStringLiteral("CRASH: %1").arg(exception));
    Log::write(QStringLiteral("Stack Trace: %1").arg(callStack.join(QLatin1Char('\n'))));
}

void CrashLogger::install(Handler h) {
    handler() = std::move(h);
    std::set_terminate(onTerminate);
}

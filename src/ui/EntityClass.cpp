#include "EntityClass.h"

#include "net/EndpointTable.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StoredFile.h"
#include "platform/net/Reachability.h"

#include <QFile>
#include <QStringDecoder>
#include <memory>

namespace {
QString documentsFile(const QString& fileName) {
    return DataRoot::documents() + QLatin1Char('/') + fileName;
}

int hexPair(const QString& hex, int index) {
    return QStringView(hex).sliced(index * 2, 2).toInt(nullptr, 16);
}
} // namespace

QString EntityClass::md5HexDigest(const QString& input) {
    QByteArray bytes = input.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return Foundation::md5Hex(bytes);
}

QColor EntityClass::colorFromHexString(const QString& hexColor) {
    QString hex = hexColor.trimmed().toUpper();
    if (hex.size() < 6) return QColor(Qt::white);
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    if (hex.size() != 6) return QColor(Qt::white);
    for (const QChar c : std::as_const(hex)) {
        // Only plain hex digits; QString::toInt would also take signs and spaces.
        const bool hexDigit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                              (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hexDigit) return QColor(Qt::white);
    }
    return QColor(hexPair(hex, 0), hexPair(hex, 1), hexPair(hex, 2));
}

void EntityClass::writeFile(const QString& text, const QString& fileName) {
    // A name is one file inside Documents: no separator, no "." or "..".
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QChar(0))) {
        Log::write(QStringLiteral("writeFile: \"%1\" is not a file name inside Documents; nothing written")
                       .arg(fileName));
        return;
    }
    // Whole or not at all: until the new file is complete (and after a crash, a kill or a full
    // disk in the middle) the previous content stays.
    StoredFile::write(documentsFile(fileName), text.toUtf8());
}

QString EntityClass::readFile(const QString& fileName) {
    QFile file(documentsFile(fileName));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) return {};
    return text.isNull() ? QStringLiteral("") : text;
}

bool EntityClass::IsEnableWIFI() {
    const std::unique_ptr<Reachability> wifi(Reachability::reachabilityForLocalWiFi());
    return wifi->currentReachabilityStatus() != Reachability::NotReachable;
}

bool EntityClass::IsEnable3G() {
    const std::unique_ptr<Reachability> internet(Reachability::reachabilityForInternetConnection());
    return internet->currentReachabilityStatus() != Reachability::NotReachable;
}

QString EntityClass::dateToNSString(const QDateTime& date) {
    return DateFormatter(QStringLiteral("yyyy-MM-dd hh-mm-ss")).stringFromDate(date);
}

QString EntityClass::timeFormatted(qint64 totalSeconds) {
    // The formatter already works in the system time zone, so the moment is handed over as it is
    // and shows as local time once.
    return dateToNSString(QDateTime::fromSecsSinceEpoch(totalSeconds));
}

QString EntityClass::getPhoneAddress() {
    return EndpointTable::origin(EndpointTable::Server::Web) + QStringLiteral("/phone");
}

QString EntityClass::getPhoneAreaAddress() {
    return EndpointTable::origin(EndpointTable::Server::Web) + QStringLiteral("/share");
}

/*
 * The command grows as one string of comma-separated members, and toString() puts the braces
 * around a copy, so more members can still follow. isRead() and checkAct() go the other way: they
 * parse a finished text for its MT and look that type up among the gateway rows of RequestTable.
 */
#include "GatewayCommand.h"

#include "net/RequestRule.h"
#include "net/RequestTable.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

GatewayCommand::GatewayCommand(const QString& messageType) {
    text(QStringLiteral("MT"), messageType);
}

GatewayCommand& GatewayCommand::text(const QString& key, const QString& value) {
    return raw(key, Foundation::jsonQuoted(value));
}

// The comma goes in before a member, so none trails. Nothing checks json or a repeated key, so the
// caller must pass valid JSON.
GatewayCommand& GatewayCommand::raw(const QString& key, const QString& json) {
    if (!m_members.isEmpty()) m_members += QLatin1Char(',');
    // A raw value without a text would leave the member without a value: it goes as "".
    m_members +=
        Foundation::jsonQuoted(key) + QLatin1Char(':') + (json.isEmpty() ? QStringLiteral("\"\"") : json);
    return *this;
}

GatewayCommand& GatewayCommand::blankBeforeBrace() {
    m_blankBeforeBrace = true;
    return *this;
}

QString GatewayCommand::toString() const {
    return QLatin1Char('{') + m_members + (m_blankBeforeBrace ? QStringLiteral(" }") : QStringLiteral("}"));
}

QString GatewayCommand::array(const QStringList& items) {
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

namespace {
// Text that does not parse, or whose MT is no string, gives an empty type.
QString typeOf(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("MT")).toString();
}

const RequestTable::Row* rowOf(const QString& type) {
    return RequestTable::find(RequestTable::Role::Gateway, QString(), type);
}
} // namespace

bool GatewayCommand::isRead(const QString& text) {
    const RequestTable::Row* row = rowOf(typeOf(text));
    // A type without a row is no read, so GatewaySender::followLink() does not repeat it once it
    // went out.
    return row && row->kind == RequestTable::Kind::Read;
}

void GatewayCommand::checkAct(const QString& text) {
    const QString type = typeOf(text);
    RequestRule::checkAct(rowOf(type), QStringLiteral("gateway ") + type);
}

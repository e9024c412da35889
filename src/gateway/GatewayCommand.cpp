#include "GatewayCommand.h"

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

bool GatewayCommand::isRead(const QString& text) {
    const QJsonObject command = QJsonDocument::fromJson(text.toUtf8()).object();
    const RequestTable::Row* row = RequestTable::find(RequestTable::Role::Gateway, QString(),
                                                      command.value(QLatin1String("MT")).toString());
    return row && row->kind == RequestTable::Kind::Read;
}

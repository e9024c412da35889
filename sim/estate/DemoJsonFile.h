#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// How the demo estate's office and message centre read their part of the demo estate's file:
// the file's bytes, and its top-level JSON object. Each gives nothing, with the reason in `error`,
// when the file cannot be read or is not a JSON object.
class DemoJsonFile final {
public:
    static std::optional<QByteArray> read(const QString& path, QString* error = nullptr);
    static std::optional<QJsonObject> object(const QByteArray& json, QString* error = nullptr);

    // The data read from the file by Data::fromJson(bytes, error).
    template <typename Data> static std::optional<Data> load(const QString& path, QString* error) {
        const std::optional<QByteArray> json = read(path, error);
        if (!json) return std::nullopt;
        return Data::fromJson(*json, error);
    }
};

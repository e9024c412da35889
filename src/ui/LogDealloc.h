#pragma once

#include <QObject>
#include <QString>

// A marker attached to an object by LSLogDealloc: it lives as long as the object and carries the
// object's class name.
class LogDealloc final : public QObject {
    Q_OBJECT
public:
    explicit LogDealloc(QObject* parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

private:
    QString m_message;
};

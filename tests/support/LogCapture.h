#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message written while it lives (the app's log goes through Qt's message handler), in place
// of the test framework's handler.
class LogCapture final {
public:
    LogCapture() {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&LogCapture::keep);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (s_lines) s_lines->append(message);
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every message written while it lives (the app's log goes through Qt's message handler), in place
// of the test framework's handler; given an area ("nestwick.push"), only the messages of that
// category of Qt's logging.
class LogCapture final {
public:
    explicit LogCapture(const char* area = nullptr) {
        s_lines = &m_lines;
        s_area = area;
        m_previous = qInstallMessageHandler(&LogCapture::keep);
    }
    ~LogCapture() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
        s_area = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const { return m_lines; }
    QString text() const { return m_lines.join(u'\n'); }

private:
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (s_area && qstrcmp(context.category, s_area) != 0) return;
        if (s_lines) s_lines->append(message);
    }
    static inline QStringList* s_lines = nullptr;
    static inline const char* s_area = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

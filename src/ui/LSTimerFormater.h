#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

template <class T> class Singleton;

// "Updated ... ago" texts for a moment, with the second counts they are built from.
class LSTimerFormater final {
public:
    static LSTimerFormater* shareTimerFormater();

    quint32 ONE_MINUTE() const { return m_oneMinute; }
    quint32 ONE_HOUR() const { return m_oneHour; }
    quint32 ONE_DAY() const { return m_oneDay; }
    quint32 ONE_MONTH() const { return m_oneMonth; }
    quint32 ONE_YEAR() const { return m_oneYear; }

    quint32 getONE_MINUTE() const { return m_oneMinute; }
    quint32 getONE_HOUR() const { return m_oneHour; }
    quint32 getONE_DAY() const { return m_oneDay; }
    quint32 getONE_MONTH() const { return m_oneMonth; }
    quint32 getONE_YEAR() const { return m_oneYear; }

    // The age of a moment: a QDateTime, a text "YYYY-MM-dd HH:mm:ss" in local time, or any other
    // value whose "%@" text is a number of seconds since 1970. Empty when the moment is this very
    // second, and for no moment (missing, null, a text that is no date); a moment later than now
    // counts as just updated.
    QString getTimers(const QVariant& timer) const;

    // Tests fix the current time; an invalid date goes back to the system clock.
    void setNowForTesting(const QDateTime& now) { m_fixedNow = now; }

private:
    friend class Singleton<LSTimerFormater>;
    LSTimerFormater() = default;

    qint64 nowSeconds() const;

    const quint32 m_oneMinute = 60;
    const quint32 m_oneHour = 3600;
    const quint32 m_oneDay = 86400;
    const quint32 m_oneMonth = 2592000; // 30 days
    const quint32 m_oneYear = 31536000; // 365 days
    QDateTime m_fixedNow;
};

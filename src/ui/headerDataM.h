#pragma once

#include <QString>

// The model of a year-and-month section header: its year and month texts and a type.
class headerDataM final {
public:
    headerDataM() = default;

    QString year() const { return m_year; }
    void setYear(const QString& year) { m_year = year; }
    QString month() const { return m_month; }
    void setMonth(const QString& month) { m_month = month; }
    long type() const { return m_type; }
    void setType(long type) { m_type = type; }

private:
    QString m_year;
    QString m_month;
    long m_type = 0;
};

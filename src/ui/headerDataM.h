#pragma once

#include <QString>

// The model of a year-and-month section header: its year and month texts and a type.
class headerDataM final {
public:
    headerDataM() = default;

    QString year() const { return m_year; }
    QString month() const { return m_month; }
    long type() const { return m_type; }

private:
    QString m_year;
    QString m_month;
    long m_type = 0;
};

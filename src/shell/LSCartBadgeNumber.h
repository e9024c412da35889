#pragma once

#include <QObject>
#include <QString>

// The process-wide holder of the cart count that the bottom bar's badge and the cart buttons
// show: the count as decimal text, or a null text once the badge was removed.
class LSCartBadgeNumber : public QObject {
    Q_OBJECT
public:
    static LSCartBadgeNumber* shareBadge();

    QString cartNumber() const { return m_cartNumber; }
    void setCartNumber(const QString& cartNumber) { m_cartNumber = cartNumber; }

private:
    QString m_cartNumber;
};

/*
 * Holds the process's one badge number, storing a new value before signalling it and ignoring
 * repeats.
 */
#include "ApplicationBadge.h"

#include "Singleton.h"

ApplicationBadge* ApplicationBadge::shared() {
    return Singleton<ApplicationBadge>::instance();
}

void ApplicationBadge::setApplicationIconBadgeNumber(qint64 number) {
    if (number == m_number) return;
    m_number = number;
    Q_EMIT applicationIconBadgeNumberChanged(number);
}

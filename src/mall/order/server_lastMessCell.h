#pragma once

#include "platform/ui/lists/TableViewCell.h"

class QLabel;

// The total row of the service order confirmation (48 points): the amount to pay
// (goodsMountLable), set by the page. The points part (jiFenLable) stays hidden: services earn none.
class server_lastMessCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("server_lastMessCell");

    explicit server_lastMessCell(QWidget* parent = nullptr);

    QLabel* goodsMountLable() const { return m_goodsMountLable; }
    QLabel* jiFenLable() const { return m_jiFenLable; }

private:
    QLabel* m_goodsMountLable;
    QLabel* m_jiFenLable;
};

#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// The drawer's wallet row: the title on the left, the amount on the right in the drawer's yellow
// (white while the row is highlighted); selected, the whole row turns yellow.
class UserCenter_1Cell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cell1");

    explicit UserCenter_1Cell(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* numberLabel() const { return m_numberLabel; }

    void setHighlighted(bool highlighted, bool animated = false) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_numberLabel;
};

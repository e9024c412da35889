#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QPushButton>

// The more-row of the grouped smart-home tables ("MoreContentCell", no selection look): the edit
// button (tag 1000) and the delete button (tag 1001); the table's drawing gives them their
// action tags.
class MoreContentCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit MoreContentCell(QWidget* parent = nullptr);

    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }

    void layoutSubviews() override;

private:
    QPointer<QPushButton> m_edit;
    QPointer<QPushButton> m_delete;
};

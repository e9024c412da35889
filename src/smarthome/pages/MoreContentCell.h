#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QPushButton>

// The more-row of the grouped smart-home tables ("MoreContentCell"; the scene list's
// "CommonSceneMoreContentCell" and "defineTimeMoreContentCell"), no selection look: the edit
// button (tag 1000), the delete button (tag 1001) and, in a row made with one, the pair button
// (tag 1002); the table's drawing gives them their action tags.
class MoreContentCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit MoreContentCell(QWidget* parent = nullptr);
    MoreContentCell(const QString& reuseIdentifier, bool withPair, QWidget* parent = nullptr);

    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }
    // nullptr in a row made without one.
    QPushButton* pairButton() const { return m_pair; }

    void layoutSubviews() override;

private:
    QPointer<QPushButton> m_edit;
    QPointer<QPushButton> m_delete;
    QPointer<QPushButton> m_pair;
};

#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// A store of the merchant detail (reuse identifier "cell"): its name, its address and a call
// button.
class PVShangXTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");

    explicit PVShangXTableViewCell(QWidget* parent = nullptr);

    QLabel* dressNameLable() const { return m_dressNameLable; }
    QLabel* dressLable() const { return m_dressLable; }
    QPushButton* phoneButton() const { return m_phoneButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_dressNameLable;
    QPointer<QLabel> m_dressLable;
    QPointer<QPushButton> m_phoneButton;
};

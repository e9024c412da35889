#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// A heading row of the merchant detail (reuse identifier "cell1"): the name in `nameLable`, a
// blue note at its right and a line under it.
class PVSJDTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell1");

    explicit PVSJDTableViewCell(QWidget* parent = nullptr);

    QLabel* nameLable() const { return m_nameLable; }
    QLabel* blueTextLable() const { return m_blueTextLable; }
    QLabel* lineLable() const { return m_lineLable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_nameLable;
    QPointer<QLabel> m_blueTextLable;
    QPointer<QLabel> m_lineLable;
};

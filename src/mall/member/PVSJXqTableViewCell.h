#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// The merchant's introduction in the merchant detail (reuse identifier "cell3"), in 12-point
// text of any length.
class PVSJXqTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell3");
    static constexpr qreal kFontSize = 12;

    explicit PVSJXqTableViewCell(QWidget* parent = nullptr);

    QLabel* xiangQlable() const { return m_xiangQlable; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_xiangQlable;
};

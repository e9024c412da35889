#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>

// The drawer's menu rows: an icon, the title, and on the right a counter on a round badge
// (numberDisBgImageView), hidden while the counter is empty. Selected, a yellow band 24 points
// high runs through the row.
class UserCenter_2Cell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("cell2");

    explicit UserCenter_2Cell(QWidget* parent = nullptr);

    QLabel* pImageView() const { return m_pImageView; }
    QLabel* nameLael() const { return m_nameLael; }
    QLabel* numberLabel() const { return m_numberLabel; }
    QLabel* numberDisBgImageView() const { return m_numberDisBgImageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_pImageView;
    QPointer<QLabel> m_nameLael;
    QPointer<QLabel> m_numberLabel;
    QPointer<QLabel> m_numberDisBgImageView;
    QPointer<QWidget> m_selectedBand;
};

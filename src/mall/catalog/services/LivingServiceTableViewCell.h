#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;

// A service category of the life-service page (nib "LivingServiceTableViewCell", reuse identifier
// "tableViewCell"): its name, in the accent colour while chosen (over a light background with an
// accent bar at the left edge), else dark grey; a line at the right edge.
//
// Object names for tests: "nameLabel", "rightLineVIew", the chosen background
// "selectedBackground" with its bar "selectedBar".
class LivingServiceTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LivingServiceTableViewCell";
    static inline const QString kIdentifier = QStringLiteral("tableViewCell");
    static constexpr int kBarWidth = 5;

    explicit LivingServiceTableViewCell(QWidget* parent = nullptr);
    static LivingServiceTableViewCell* loadFromNib();

    QLabel* nameLabel() const { return m_nameLabel; }
    QWidget* rightLineVIew() const { return m_rightLineVIew; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_nameLabel;
    QPointer<QWidget> m_rightLineVIew;
};

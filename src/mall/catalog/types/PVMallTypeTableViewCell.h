#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;

// A first-level category of the two-level category page (nib "PVMallTypeTableViewCell", reuse
// identifier "tableViewCell"): its name, in the accent colour at 14 points while chosen (over a
// light grey with an accent bar at the left edge), else dark grey at 13 points.
//
// Object names for tests: "nameLabel", "rightLineVIew".
class PVMallTypeTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "PVMallTypeTableViewCell";
    static inline const QString kIdentifier = QStringLiteral("tableViewCell");

    explicit PVMallTypeTableViewCell(QWidget* parent = nullptr);
    static PVMallTypeTableViewCell* loadFromNib();

    QLabel* nameLabel() const { return m_nameLabel; }
    QWidget* rightLineVIew() const { return m_rightLineVIew; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_nameLabel;
    QPointer<QWidget> m_rightLineVIew;
};

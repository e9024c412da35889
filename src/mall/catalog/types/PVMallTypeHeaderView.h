#pragma once

#include "platform/ui/lists/CollectionReusableView.h"

#include <QPointer>

class QLabel;

// The header of a section of the two-level category page's grid (nib and reuse identifier
// "PVMallTypeHeaderView"): the sub-category's name.
//
// Object names for tests: "nameLbl".
class PVMallTypeHeaderView final : public CollectionReusableView {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "PVMallTypeHeaderView";
    static inline const QString kIdentifier = QStringLiteral("PVMallTypeHeaderView");
    static constexpr int kHeight = 32;

    explicit PVMallTypeHeaderView(QWidget* parent = nullptr);
    static PVMallTypeHeaderView* loadFromNib();

    QLabel* nameLbl() const { return m_nameLbl; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_nameLbl;
};

#pragma once

#include "platform/ui/lists/CollectionReusableView.h"

#include <QPointer>

class QLabel;

// The section header of the choosers' grids (reuse identifier "PVSHGuDingTitleView"): a coloured
// marker (`imgView`) before the room's name (`nameLblOutlet`). The grid fills it.
//
// Object names for tests: "imgView", "nameLblOutlet".
class PVSHGuDingTitleView final : public CollectionReusableView {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PVSHGuDingTitleView");

    explicit PVSHGuDingTitleView(QWidget* parent = nullptr);

    QWidget* imgView() const { return m_imgView; }
    QLabel* nameLblOutlet() const { return m_nameLblOutlet; }
    // The marker's colour as last set.
    QColor markerColor() const { return m_markerColor; }
    void setMarkerColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QColor m_markerColor;
    QPointer<QWidget> m_imgView;
    QPointer<QLabel> m_nameLblOutlet;
};

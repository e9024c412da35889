#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

// The user-centre drawer's colours and its one kind of label.
namespace UserCenterLook {

inline const QColor kYellow = QColor::fromRgbF(1, 0.753f, 0);
inline const QColor kEvenRow = QColor::fromRgbF(0.141f, 0.184f, 0.263f);
inline const QColor kOddRow = QColor::fromRgbF(0.165f, 0.208f, 0.286f);

QLabel* label(QWidget* parent, const QString& objectName, const QColor& color);
void setTextColor(QLabel* label, const QColor& color);

} // namespace UserCenterLook

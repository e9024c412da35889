#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

class QAbstractButton;
class QLabel;
class QWidget;

// What the group-buy and 8 pm rows share: their parts, the picture, the amounts and the looks of
// their buttons.
namespace PromotionRowParts {

inline const QString kPlaceholder = QStringLiteral("moren_activiteList");
inline const QString kCartImage = QStringLiteral("购物车list");
inline const QString kNoCartImage = QStringLiteral("购物车list_no");
inline const QColor kDisabledGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1);
// The picture across the card is its width × 15/29 high.
inline constexpr double kPictureRatio = 15.0 / 29.0;

// The picture's path: "headImg" up to its first ","; "" without one.
QString firstHeadImage(const QVariantMap& record);
// Loads the record's first picture into `view` from the image server, the placeholder meanwhile
// and after a failure.
void loadPicture(QLabel* view, const QVariantMap& record);
// "activitiesAllNumber" − "activitiesBuyNumber", each read as a whole number (missing as 0).
qint64 piecesLeft(const QVariantMap& record);

// Whether a view takes touches (the phone's user interaction flag): one that does not lets them
// through to the row behind it.
void setTakesTouches(QWidget* view, bool takes);
bool takesTouches(const QWidget* view);

// A text button drawn on its layer's background colour.
QAbstractButton* makeColouredButton(QWidget* parent, const char* name, const QString& title);
// The cart button's picture and touches.
void setCartButton(QAbstractButton* button, bool may);
// The buy button's colour (`mayColour` or grey) and touches.
void setBuyButton(QAbstractButton* button, bool may, const QColor& mayColour);

} // namespace PromotionRowParts

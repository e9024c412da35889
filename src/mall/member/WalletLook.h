#pragma once

#include <QColor>

// The wallet pages' colours.
namespace WalletLook {
// Amounts and the chosen filter: red 1, green 0.753, blue 0.
inline QColor amber() {
    return QColor::fromRgbF(1.0f, 0.753f, 0.0f);
}
// The filters not chosen: white 0.68.
inline QColor grey() {
    return QColor::fromRgbF(0.68f, 0.68f, 0.68f);
}
} // namespace WalletLook

#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What the summary and totals rows of the order confirmation share: a white line of a caption on
// the left and a value on the right, the remark line, and the parts a row keeps for layouts that
// show them (invoice, wallet, points) but this app leaves hidden.
namespace CheckoutRows {

inline constexpr int kLineHeight = 50;
inline const QString kRemarkPlaceholder = QStringLiteral("选填：给商家留言（50字以内）");

// A white line at `y` with the caption on the left; returns the value label on the right (named
// `valueName`; the caption label is named `captionName` when given).
QLabel* valueLine(QWidget* content, int y, const QString& caption, const char* valueName,
                  const char* captionName = nullptr, int height = kLineHeight);
// The remark line "买家留言:" at `y` and its field ("markTextFiled").
QLineEdit* remarkLine(QWidget* content, int y);
// A hidden label or button with that object name.
QLabel* hiddenLabel(QWidget* content, const char* name);
QPushButton* hiddenButton(QWidget* content, const char* name);

} // namespace CheckoutRows

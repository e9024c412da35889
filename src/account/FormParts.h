#pragma once

#include "AccountLook.h"

#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QWidget;

// The parts of the account pages' forms (the binding and unbinding, registration, password and phone pages):
// white boxes of rows on the light page, a row's title, its borderless field and the thin line under it.
namespace FormParts {

inline const QColor kPageColor(0xF8, 0xF8, 0xF8);
inline const QColor kTitleColor(0x33, 0x33, 0x33);
using AccountLook::kAccent;
using AccountLook::kInk;
using AccountLook::kLineColor;

// The rows of the binding and unbinding pages' boxes: their height, where a row's title and its
// field or value begin, the get-code button's width and the gap between two boxes.
constexpr int kRowHeight = 44;
constexpr int kTitleX = 15;
constexpr int kFieldX = 100;
constexpr int kSendWidth = 90;
constexpr int kBoxGap = 10;

// The text colour of a label, a button's title or a field; `disabledText` for a disabled button.
void setColors(QWidget* widget, const QColor& text, const QColor& disabledText = QColor());
// A row's title in the system font of 15 pt.
QLabel* titleLabel(QWidget* parent, const QString& text);
// A borderless field that begins editing with a tap.
QLineEdit* plainField(QWidget* parent, const QString& name, const QString& placeholder);
QWidget* whiteBox(QWidget* parent);
// A line under a row (object name "rowLine").
QWidget* line(QWidget* parent);
// The get-code button "获取验证码" (object name "sendMsgBtn") in the system font of 13 pt, in kInk,
// grey while disabled.
QPushButton* sendCodeButton(QWidget* parent);
// The page's main button under the form: white title in the system font of 16 pt on kAccent.
QPushButton* mainButton(QWidget* parent, const QString& title, const QString& name);
// A button of the navigation bar titled in the system font of 13 pt, in kInk, of a fixed size.
QPushButton* barTextButton(const QString& title, const QString& name, const QSize& size);

} // namespace FormParts

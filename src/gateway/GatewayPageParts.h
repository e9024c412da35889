#pragma once

#include <QColor>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;
class ViewController;

// What the gateway settings pages share: their form rows and button, and the way back to the
// settings table that opened them.
namespace GatewayPageParts {

inline const QColor kPageColor(0xF3, 0xF3, 0xF3);
inline const int kRowHeight = 50;

// A white row at `y`, as wide as the parent, with the title at the left and a borderless field
// (object name `name`, the placeholder; `secret` hides what is typed) after it; returns the field.
QLineEdit* addFieldRow(QWidget* parent, int y, const QString& title, const QString& name,
                       const QString& placeholder, bool secret);
// The page's main button, 20 points from either side at `y`, 44 points high.
QPushButton* addMainButton(QWidget* parent, int y, const QString& title, const QString& name);

// Pops to the settings table (GatewaySettingsTableRole, animated), taking every gateway settings page with
// it; without one on the stack (the pages were reached some other way), pops this page only.
void popToSettingsTable(ViewController* page);

} // namespace GatewayPageParts

#pragma once

#include <QString>

class QWidget;

// Style sheets on views that are filled again and again (a row a list reuses as it scrolls).
namespace StyleSheet {

// Gives the widget the sheet only when it has another one: setting a sheet, even the same one
// again, makes Qt parse it and polish the widget and every view inside it anew.
void set(QWidget* widget, const QString& sheet);

} // namespace StyleSheet

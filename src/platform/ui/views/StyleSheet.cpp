#include "StyleSheet.h"

#include <QWidget>

void StyleSheet::set(QWidget* widget, const QString& sheet) {
    if (widget->styleSheet() != sheet) widget->setStyleSheet(sheet);
}

/*
 * Sets only the object name; the list behaviour comes from TableView.
 */
#include "YLSlideCell.h"

YLSlideCell::YLSlideCell(QWidget* parent)
    : TableView(parent) {
    setObjectName(QStringLiteral("YLSlideCell"));
}

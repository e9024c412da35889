/*
 * Shows one line of grey text on white as a section header. The text is set from outside through
 * nameLbl(), and resizeEvent() keeps the label at the full height with 10 free at either side, 300
 * wide in a 320 header.
 */
#include "PVMallTypeHeaderView.h"

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"

#include <QLabel>

PVMallTypeHeaderView::PVMallTypeHeaderView(QWidget* parent)
    : CollectionReusableView(parent) {
    setBackgroundColor(Qt::white);
    m_nameLbl = new QLabel(this);
    m_nameLbl->setObjectName(QStringLiteral("nameLbl"));
    m_nameLbl->setFont(Font::systemFontOfSize(13));
    m_nameLbl->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(102, 102, 102); background: transparent; }"));
}

PVMallTypeHeaderView* PVMallTypeHeaderView::loadFromNib() {
    auto* view = new PVMallTypeHeaderView;
    Storyboard::applyDecodedWidgetHook(view);
    return view;
}

void PVMallTypeHeaderView::resizeEvent(QResizeEvent* event) {
    CollectionReusableView::resizeEvent(event);
    m_nameLbl->setGeometry(10, 0, qMax(0, width() - 20), height());
}

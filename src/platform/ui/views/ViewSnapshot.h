#pragma once

#include <QPixmap>
#include <QSize>

class QWidget;

// A picture of a view as the phone's layer renders it into a bitmap context.
class ViewSnapshot final {
public:
    // The view and its children drawn into an opaque bitmap of `size` points at the screen's
    // scale (ScreenScale): what the view leaves transparent comes out black. The view is drawn
    // from its top left corner and cut at `size`. An empty size or no view gives a null pixmap.
    static QPixmap opaqueImage(QWidget* view, const QSize& size);
};

#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QWidget>

// Frame accessors of any view, in points (a widget's geometry): each setter keeps the other parts
// of the frame, and the centre setters keep the other coordinate of the centre.
class UIViewExtension final {
public:
    static int x(const QWidget* view) { return view->x(); }
    static void setX(QWidget* view, int x);
    static int y(const QWidget* view) { return view->y(); }
    static void setY(QWidget* view, int y);
    static int width(const QWidget* view) { return view->width(); }
    static void setWidth(QWidget* view, int width);
    static int height(const QWidget* view) { return view->height(); }
    static void setHeight(QWidget* view, int height);
    static QSize size(const QWidget* view) { return view->size(); }
    static void setSize(QWidget* view, const QSize& size);
    // The centre is x + width / 2 (not QRect::center(), which rounds towards the top left).
    static qreal centerX(const QWidget* view);
    static void setCenterX(QWidget* view, qreal centerX);
    static qreal centerY(const QWidget* view);
    static void setCenterY(QWidget* view, qreal centerY);
    // Centres the view in its superview along one axis (nothing without a superview).
    static void alignHorizontal(QWidget* view);
    static void alignVertical(QWidget* view);

    // Makes a new T, adds it as a subview of `view` (of its content view when `view` is a table
    // cell) and stores it in the property at `keyPath` of `view` ("a.b": the property b of the
    // object in property a). Returns the new view.
    template <class T> static T* addSubview(QWidget* view, const QByteArray& keyPath) {
        auto* subview = new T(containerFor(view));
        subview->show();
        storeAtKeyPath(view, keyPath, subview);
        return subview;
    }

private:
    static QWidget* containerFor(QWidget* view);
    static void storeAtKeyPath(QObject* object, const QByteArray& keyPath, QObject* value);
};

/*
 * Changes one part of a widget's frame by calling move() or resize() with the other part read back
 * from the widget. The centre and alignment setters work out a corner and go through setX() and
 * setY(). The private helpers serve addSubview(): one picks the parent, the other stores the new
 * view.
 */
#include "UIViewExtension.h"

#include "platform/ui/lists/TableViewCell.h"

#include <QList>
#include <QVariant>
#include <cmath>

void UIViewExtension::setX(QWidget* view, int x) {
    view->move(x, view->y());
}

void UIViewExtension::setY(QWidget* view, int y) {
    view->move(view->x(), y);
}

void UIViewExtension::setWidth(QWidget* view, int width) {
    view->resize(width, view->height());
}

void UIViewExtension::setHeight(QWidget* view, int height) {
    view->resize(view->width(), height);
}

void UIViewExtension::setSize(QWidget* view, const QSize& size) {
    view->resize(size);
}

qreal UIViewExtension::centerX(const QWidget* view) {
    return view->x() + view->width() / 2.0;
}

void UIViewExtension::setCenterX(QWidget* view, qreal centerX) {
    // Positions are whole numbers: centre 50 at width 25 gives 37.5, so x becomes 38 and centerX()
    // then reads 50.5.
    setX(view, int(std::lround(centerX - view->width() / 2.0)));
}

qreal UIViewExtension::centerY(const QWidget* view) {
    return view->y() + view->height() / 2.0;
}

void UIViewExtension::setCenterY(QWidget* view, qreal centerY) {
    setY(view, int(std::lround(centerY - view->height() / 2.0)));
}

void UIViewExtension::alignHorizontal(QWidget* view) {
    if (const QWidget* parent = view->parentWidget()) setX(view, (parent->width() - view->width()) / 2);
}

void UIViewExtension::alignVertical(QWidget* view) {
    if (const QWidget* parent = view->parentWidget()) setY(view, (parent->height() - view->height()) / 2);
}

QWidget* UIViewExtension::containerFor(QWidget* view) {
    if (auto* cell = qobject_cast<TableViewCell*>(view)) return cell->contentView();
    return view;
}

void UIViewExtension::storeAtKeyPath(QObject* object, const QByteArray& keyPath, QObject* value) {
    const QList<QByteArray> keys = keyPath.split('.');
    // Walks every key but the last. A key that yields no object makes `object` null, which ends
    // the loop and stores nothing.
    for (qsizetype i = 0; object && i + 1 < keys.size(); ++i)
        object = object->property(keys.at(i).constData()).value<QObject*>();
    if (object) object->setProperty(keys.last().constData(), QVariant::fromValue(value));
}

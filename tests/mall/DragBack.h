#pragma once

#include "platform/ui/navigation/ViewController.h"
#include "shell/MLNavigationController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// A finger that drags the top page of the stack 212 points to the right from `at`, as a person
// leaves a page with the drag gesture (the controller's drag must be on, as awakeFromNib() sets it).
inline void dragBack(MLNavigationController* nav, QPoint at = QPoint(100, 300)) {
    QWidget* page = nav->topViewController()->view();
    QWidget* window = page->window();
    const QPoint press = page->mapTo(window, at);
    QWidget* touched = page->childAt(at);
    if (!touched) touched = page;
    QTest::mousePress(touched, Qt::LeftButton, Qt::NoModifier, touched->mapFrom(window, press));
    for (const int x : {12, 100, 212}) {
        const QPoint to = press + QPoint(x, 0);
        QMouseEvent move(QEvent::MouseMove, to, window->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, press + QPoint(212, 0));
}

#pragma once

#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"

#include <QRect>
#include <QString>
#include <cmath>

// What every template view of the mall home (LSTemplateViewA ... E) has the same way, over its base
// view `Base`: the nib's view under the class's kNibName, and its height for a screen width, the
// class's design height (kDesignHeight, in points on a 320-point screen) scaled to it. A class
// with another height rule declares its own heightForWidth.
template <class View, class Base> class TemplateDesign : public Base {
public:
    // The design view: at (0, 0, screen width, the class's height for it), awoken (the class's
    // awakeFromNib), with the decoded-widget hook applied.
    static View* loadFromNib() {
        auto* view = new View;
        const int width = Screen::width();
        view->setGeometry(0, 0, width, static_cast<int>(std::lround(View::heightForWidth(width))));
        view->awakeFromNib();
        Storyboard::applyDecodedWidgetHook(view);
        return view;
    }
    // The registered nib's view, whatever the frame.
    static View* initWithFrame(const QRect& frame) {
        Q_UNUSED(frame);
        return Nib::load<View>(QLatin1String(View::kNibName));
    }
    // The view's height on a screen `width` points wide.
    static double heightForWidth(double width) { return View::kDesignHeight * width / 320; }

protected:
    using Base::Base;
};

#pragma once

#include <QString>
#include <functional>

class QWidget;

// The app's nibs: named factories of views (the custom tab bar, the load-failure view, title
// views...). Nib::load(name) makes a new view each time and runs the storyboard's decoded-widget
// hook over its labels and buttons (Storyboard::setDecodedWidgetHook); an unknown name gives
// nullptr and a log line. Registered like storyboard scenes, by a registration function of the
// folder that owns the view (see Storyboard).
class Nib final {
public:
    using Factory = std::function<QWidget*()>;

    static void registerNib(const QString& name, Factory factory);
    // The nib's first view, new, without parent (the caller owns it), or nullptr.
    static QWidget* load(const QString& name);
    template <class View> static View* load(const QString& name) {
        QWidget* view = load(name);
        auto* typed = dynamic_cast<View*>(view);
        if (view && !typed) delete view;
        return typed;
    }
};

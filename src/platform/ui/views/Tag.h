#pragma once

class QWidget;

// The phone's view tags: a small number a page gives a view so that it can find it again among
// its children (Tag::find) or tell views apart in a shared action. A view without a tag has 0.
// A button's title carries a tag of its own, apart from the button's (the font rule reads it).
class Tag final {
public:
    static void set(QWidget* widget, int tag);
    static int of(const QWidget* widget);

    // `parent` itself when it has the tag, else the first widget under it with the tag, searching
    // each child and its subtree in turn in the children's order; nullptr when none has it.
    static QWidget* find(QWidget* parent, int tag);

    static void setTitleTag(QWidget* button, int tag);
    static int titleTagOf(const QWidget* button);
};

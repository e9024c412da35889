#pragma once

class QEvent;
class QObject;

// The one rule for what a label shows: its text as it is. A label that keeps Qt's automatic
// format (which takes any text that looks like HTML for markup: "<b>苹果</b>" in bold, an
// "<img src=file:...>" loaded) is made plain when it is first polished, before it is first
// shown or sized; so a server's or a person's text never becomes markup, whatever page shows
// it. A label whose text is the app's own markup says so with setTextFormat(Qt::RichText)
// (RichTextLabel does), and escapes every outside text it puts into it.
//
// The application object hands every event to willDeliver().
class LabelTextFormat final {
public:
    static void willDeliver(QObject* receiver, const QEvent* event);
};

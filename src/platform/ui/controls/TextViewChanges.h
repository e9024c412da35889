#pragma once

#include "platform/ui/controls/TextChangeFilter.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QPlainTextEdit;

// A text view's say over each change the person makes, and the app-wide notification that its
// text changed, as the phone has them for its text views.
//
// - The decision (the text view delegate's "should change text in range") sees each change as the
//   range of the former text it replaces and the replacing text; a refused change is taken back,
//   the text and cursor as they were before it.
// - After an accepted change kTextDidChange is posted on the default centre, its object the view
//   (a QObject*). Changes made while that notification is being handled (a page trimming the
//   text) are the page's own: neither asked about nor posted again.
// - setPlainText() by the program is the program's own too (the document is then not modified):
//   it only becomes the base of the next change.
class TextViewChanges final : public QObject {
    Q_OBJECT
public:
    static inline const QString kTextDidChange = QStringLiteral("UITextViewTextDidChangeNotification");
    using Decide = std::function<bool(QPlainTextEdit* view, const TextChangeFilter::Change& change)>;

    // Watches the view (owned by it); `decide` may be empty (every change is accepted).
    static TextViewChanges* install(QPlainTextEdit* view, Decide decide = {});
    // Ends editing the view (it gives up its focus) once the key or change being handled now is
    // over: a view that loses its focus in the middle of a key's handling draws its caret again
    // and keeps it, still, as if it were being edited.
    static void endEditing(QPlainTextEdit* view);

private:
    TextViewChanges(QPlainTextEdit* view, Decide decide);
    void contentChanged();

    QPointer<QPlainTextEdit> m_view;
    Decide m_decide;
    QString m_text;
    int m_cursor = 0;
    bool m_busy = false;
};

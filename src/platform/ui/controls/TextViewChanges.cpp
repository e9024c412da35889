/*
 * Compares the view's text with the last known text on each textChanged and sorts the difference
 * into the program's own change, which only moves the base forward, or the person's, which is put
 * to the decision. m_text and m_cursor are that base, and a refusal restores the view from them,
 * so they must move together.
 */
#include "platform/ui/controls/TextViewChanges.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

TextViewChanges* TextViewChanges::install(QPlainTextEdit* view, Decide decide) {
    return new TextViewChanges(view, std::move(decide));
}

TextViewChanges::TextViewChanges(QPlainTextEdit* view, Decide decide)
    : QObject(view)
    , m_view(view)
    , m_decide(std::move(decide))
    , m_text(view->toPlainText())
    , m_cursor(view->textCursor().position()) {
    connect(view, &QPlainTextEdit::textChanged, this, &TextViewChanges::contentChanged);
    // The cursor can move before contentChanged() has seen an edit. While the texts differ the old
    // position is kept, since a refusal needs it.
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (m_view && m_view->toPlainText() == m_text) m_cursor = m_view->textCursor().position();
    });
}

void TextViewChanges::contentChanged() {
    if (!m_view) return;
    const QString now = m_view->toPlainText();
    if (now == m_text) return;
    if (m_busy || !m_view->document()->isModified() || !m_view->document()->isUndoRedoEnabled()) {
        // The program's own text (or the page's own trimming while it hears of a change).
        m_text = now;
        m_cursor = m_view->textCursor().position();
        return;
    }
    const TextChangeFilter::Change change =
        TextChangeFilter::changeBetween(m_text, now, m_view->textCursor().position());
    if (m_decide && !m_decide(m_view, change)) {
        // Take the change back; the view stays modified, so the next change is the person's too.
        const QSignalBlocker blocker(m_view);
        m_view->setPlainText(m_text);
        // setPlainText() clears the modified flag, which the test above reads as a program change.
        m_view->document()->setModified(true);
        QTextCursor cursor = m_view->textCursor();
        cursor.setPosition(qBound(0, m_cursor, int(m_text.size())));
        m_view->setTextCursor(cursor);
        return;
    }
    m_text = now;
    m_cursor = m_view->textCursor().position();
    const QScopedValueRollback busy(m_busy, true);
    NotificationCenter::defaultCenter()->post(kTextDidChange, QVariant::fromValue<QObject*>(m_view.data()));
    if (m_view) {
        // Read again, because a handler may have changed the text while the view's signals were
        // blocked.
        m_text = m_view->toPlainText();
        m_cursor = m_view->textCursor().position();
    }
}

void TextViewChanges::endEditing(QPlainTextEdit* view) {
    QMetaObject::invokeMethod(view, &QWidget::clearFocus, Qt::QueuedConnection);
}

#pragma once

#include <QPointer>
#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;

// A text field's say over each change before it is made, as the phone's text field delegate has
// it: the change is given as the range of the current text it replaces (location, length) and the
// text that takes its place; a change the decision refuses leaves the field as it was. Typing,
// deleting, pasting, cutting and undoing all ask; setText() does not (it is the program's own).
//
// Works as the field's validator: the change is the difference between the text before and after
// it, placed at the cursor (the text after the cursor is the part left as it was), so typing a
// character that repeats its neighbour is still seen where it was typed. A text the field has not
// been edited to since the program set it (QLineEdit::isModified() false) is never refused.
class TextChangeFilter final : public QValidator {
    Q_OBJECT
public:
    struct Change {
        int location = 0;
        int length = 0;
        QString replacement;
        QString text; // the field's text before the change (text() already holds the new one)
    };
    using Decide = std::function<bool(QLineEdit* field, const Change& change)>;

    // Installs the filter as the field's validator (owned by the field) and returns it.
    static TextChangeFilter* install(QLineEdit* field, Decide decide);

    // The change that turns `before` into `after` with the cursor at `cursor` afterwards.
    static Change changeBetween(const QString& before, const QString& after, int cursor);

    State validate(QString& input, int& pos) const override;

private:
    TextChangeFilter(QLineEdit* field, Decide decide);

    QPointer<QLineEdit> m_field;
    Decide m_decide;
    QString m_text; // the field's text as it stood before the change being validated
};

#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;

// A text field that asks before it lets editing begin, as the phone's text field asks its delegate
// (textFieldShouldBeginEditing). The field takes no keyboard focus of its own: a press on it asks
// the decision, which may do what it likes (open a page) and answers whether the field may edit.
// Refused, the press does nothing more, so no keyboard ever shows; allowed, the field takes the
// focus and the press goes on as usual.
class TextFieldGate final : public QObject {
    Q_OBJECT
public:
    using ShouldBegin = std::function<bool(QLineEdit* field)>;

    // Installs the gate on the field (owned by the field) and returns it.
    static TextFieldGate* install(QLineEdit* field, ShouldBegin shouldBegin);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextFieldGate(QLineEdit* field, ShouldBegin shouldBegin);

    QPointer<QLineEdit> m_field;
    ShouldBegin m_shouldBegin;
};

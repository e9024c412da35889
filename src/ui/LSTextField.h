#pragma once

#include <QLineEdit>
#include <QString>

// A text field that refuses emoji once it is decoded from a nib or storyboard (awakeFromNib()):
// it observes its own text-did-change notification, and a change the person makes (typing,
// pasting) that brings an emoji by PVValidatieTool::stringContainsEmoji is undone as a whole, so
// the field goes back to its text before that change. A paste that brings an emoji among other
// characters is dropped entirely; the text that was there stays. A field made in code (without
// awakeFromNib()) does not filter.
class LSTextField final : public QLineEdit {
    Q_OBJECT
public:
    explicit LSTextField(QWidget* parent = nullptr);
    ~LSTextField() override;

    // Decoding: starts the filter (once).
    void awakeFromNib();

private:
    void textFieldTextDidChange();

    bool m_filtering = false;
    // The text before the latest change and the text after it, whoever made the change.
    QString m_previous;
    QString m_current;
};

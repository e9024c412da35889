#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/controls/SearchBarDelegate.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The phone's search bar: a rounded text field with a placeholder on a grey strip, and a cancel
// button ("取消") at the right end that shows when asked for. The delegate hears when editing
// begins and ends (the field takes and loses the keyboard focus), each change the person makes to
// the text, the search key (Return) and the cancel button. Showing the cancel button with
// animation narrows the field over kCancelButtonSeconds on the timer rate.
//
// Object names: "SearchBar", "SearchBarTextField", "SearchBarCancelButton".
class SearchBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr double kCancelButtonSeconds = 0.25;

    explicit SearchBar(QWidget* parent = nullptr);
    ~SearchBar() override;

    // Not owned. An object that is also a QObject is dropped when it is destroyed.
    SearchBarDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    QString text() const;
    // Tells the delegate nothing, as on the phone.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);

    void setShowsCancelButton(bool shows, bool animated = false);

    // Takes the keyboard focus (editing begins); false when the bar is not on screen or disabled.
    bool becomeFirstResponder();
    // Gives the keyboard up: editing ends (the delegate hears it) if it had begun.
    bool resignFirstResponder();
    bool isFirstResponder() const { return m_editing; }

    QLineEdit* textField() const { return m_field; }
    QPushButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect fieldFrame(bool withCancelButton) const;
    QRect cancelFrame() const;
    void layoutContent();
    void beginEditing();
    void endEditing();

    InterfacePointer<SearchBarDelegate> m_delegate;
    QLineEdit* m_field = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_showsCancelButton = false;
    bool m_editing = false;
    QPointer<class QAbstractAnimation> m_animation;
};

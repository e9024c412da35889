#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QPushButton;

// A button's titles for the normal and the disabled state, as the phone keeps them: the button
// shows its disabled title while it is disabled (the normal one when no disabled title was set)
// and its normal title otherwise, and switches by itself whenever it is enabled or disabled.
// Attached to the button on first use (of()); the normal title starts as the button's text.
class ButtonStateTitles final : public QObject {
    Q_OBJECT
public:
    enum class State { Normal, Disabled };

    static ButtonStateTitles* of(QPushButton* button);

    QString title(State state) const;
    void setTitle(const QString& title, State state);
    // The title the button shows now.
    QString currentTitle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonStateTitles(QPushButton* button);
    void refresh();

    QPointer<QPushButton> m_button;
    QString m_normal;
    std::optional<QString> m_disabled;
};

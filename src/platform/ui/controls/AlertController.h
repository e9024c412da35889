#pragma once

#include "platform/ui/controls/AlertAction.h"
#include "platform/ui/navigation/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// An alert (a box in the middle of the window) or an action sheet (a panel at the bottom), shown
// with presentViewController() over whatever is on screen: the pages under it stay on screen and
// get no appearance calls. Tapping a button dismisses the alert (a 0.2 s fade on the timer rate)
// and then runs that action's handler; the buttons take no second tap.
//
// Buttons as the phone lays them out: an alert with exactly two actions puts them side by side,
// the cancel action on the left; otherwise they stand one above the other in the order they were
// added, the cancel action last. An action sheet lists its actions in order and the cancel action
// apart, at the bottom. Only one cancel action is kept (a second is left out, with a log line).
//
// For tests and for pages that ask: visibleAlerts() (the alerts presented now and not yet
// answered, bottom first), buttonTitles() in on-screen order and pressButton(), a click on the
// button as a person makes it. An alert may carry text fields under its message
// (addTextFieldWithConfigurationHandler); their text is there when an action's handler runs. Object
// names: "AlertControllerTextField" (every field), "AlertController" (the cover), "AlertControllerBox",
// "AlertControllerTitle", "AlertControllerMessage", "AlertControllerButton" (every button).
class AlertController final : public ViewController {
    Q_OBJECT
public:
    enum class Style { ActionSheet, Alert };

    static AlertController* alertControllerWithTitle(const QString& title, const QString& message,
                                                     Style preferredStyle);
    AlertController(const QString& title, const QString& message, Style preferredStyle,
                    QObject* parent = nullptr);
    ~AlertController() override;

    QString message() const { return m_message; }
    void setMessage(const QString& message);
    Style preferredStyle() const { return m_style; }

    void addAction(const AlertAction& action);
    // The phone's will-dismiss answer of an action sheet: runs with the index of the tapped action
    // (in the order the actions were added) when the tap is taken, before the alert goes and
    // before the action's own handler.
    void setWillDismissHandler(std::function<void(int actionIndex)> handler) {
        m_willDismiss = std::move(handler);
    }
    QList<AlertAction> actions() const { return m_actions; }
    // A text field under the message (alerts only), handed to `configure` (placeholder, input hints)
    // before it is shown; the first field takes the keyboard focus when the alert appears.
    void addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit*)>& configure = {});
    QList<QLineEdit*> textFields() const;

    QStringList buttonTitles() const;
    // Clicks the button with that title, once the alert has come in; false when there is none or
    // it takes no tap.
    bool pressButton(const QString& title);
    bool isAnswered() const { return m_answered; }
    // The app takes the alert back unanswered: it goes as after a tap, and no handler runs.
    void withdraw();

    static QList<AlertController*> visibleAlerts();

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<int> displayOrder() const;
    void rebuild();
    void layoutContent();
    void answer(int actionIndex);
    // Disables the buttons; false when an answer was taken already.
    bool takeNoMoreAnswers();

    QString m_message;
    Style m_style;
    QList<AlertAction> m_actions;
    bool m_answered = false;
    std::function<void(int)> m_willDismiss;
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_cancelBox; // action sheets: the cancel button's own panel
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_messageLabel;
    QList<QPointer<QPushButton>> m_buttons; // in display order
    QList<int> m_buttonActions;             // action index of each button
    QList<QPointer<QWidget>> m_separators;
    QList<QPointer<QLineEdit>> m_textFields;
};

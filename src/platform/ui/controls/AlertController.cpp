/*
 * Draws alerts and action sheets as a dimmed cover with one or two panels, and takes at most one
 * answer for each. The title, message, actions and text fields are kept apart from the widgets: a
 * change goes through rebuild(), which does nothing until loadView() has set the cover, and
 * afterwards remakes the panels and calls layoutContent() to place them. A click reaches answer(),
 * which shuts out further answers, dismisses a presented alert and leaves the action's handler to
 * run as the dismissal's completion. A shared list of living alerts, kept by the constructor and
 * destructor, is what visibleAlerts() filters.
 */
#include "platform/ui/controls/AlertController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/Presentation.h"
#include "platform/ui/views/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace {
constexpr int kAlertWidth = 270;
constexpr int kAlertButtonHeight = 44;
constexpr int kSheetButtonHeight = 57;
constexpr int kSheetMargin = 8;
constexpr int kTextFieldHeight = 26;
const QColor kSeparator(219, 219, 223);

QList<QPointer<AlertController>>& liveAlerts() {
    static QList<QPointer<AlertController>> alerts;
    return alerts;
}

QString colorFor(AlertAction::Style style) {
    return style == AlertAction::Style::Destructive ? QStringLiteral("#ff3b30") : QStringLiteral("#007aff");
}

QWidget* separatorLine(QWidget* parent, const QRect& frame) {
    auto* line = new QWidget(parent);
    line->setGeometry(frame);
    Animation::setBackgroundColor(line, kSeparator);
    line->show();
    return line;
}

// The name serves as object name and as style selector, so the white rounded background stays on
// the panel and does not spread to the labels, fields and buttons inside it.
QWidget* panel(QWidget* parent, const QString& name) {
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 13px; }").arg(name));
    box->show();
    return box;
}
} // namespace

AlertController* AlertController::alertControllerWithTitle(const QString& title, const QString& message,
                                                           Style preferredStyle) {
    return new AlertController(title, message, preferredStyle);
}

AlertController::AlertController(const QString& title, const QString& message, Style preferredStyle,
                                 QObject* parent)
    : ViewController(parent)
    , m_message(message)
    , m_style(preferredStyle) {
    setTitle(title);
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    connect(this, &ViewController::titleChanged, this, &AlertController::rebuild);
    liveAlerts().removeAll(nullptr);
    liveAlerts().append(this);
}

// An action sheet's fields are never put on a box, and an alert's are not before its view loads;
// those are the ones deleted here. Fields on a box go with it.
AlertController::~AlertController() {
    liveAlerts().removeAll(this);
    // Fields not (or no longer) on the box have no parent to take them.
    for (const QPointer<QLineEdit>& field : std::as_const(m_textFields))
        if (field && !field->parent()) delete field;
}

void AlertController::addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit*)>& configure) {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("AlertControllerTextField"));
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #c8c8cc; background: white; "
                                        "padding: 0 4px; }"));
    // Runs before the field joins m_textFields, so the caller's settings are in place when
    // rebuild() lays it out.
    if (configure) configure(field);
    m_textFields.append(field);
    rebuild();
}

QList<QLineEdit*> AlertController::textFields() const {
    QList<QLineEdit*> fields;
    for (const QPointer<QLineEdit>& field : m_textFields)
        if (field) fields.append(field);
    return fields;
}

void AlertController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (!m_textFields.isEmpty() && m_textFields.first()) m_textFields.first()->setFocus();
}

void AlertController::setMessage(const QString& message) {
    m_message = message;
    rebuild();
}

void AlertController::addAction(const AlertAction& action) {
    // displayOrder() and the sheet's separate panel each have room for one cancel action, so the
    // first one added stays.
    if (action.style() == AlertAction::Style::Cancel &&
        std::any_of(m_actions.cbegin(), m_actions.cend(),
                    [](const AlertAction& a) { return a.style() == AlertAction::Style::Cancel; })) {
        Log::write(QStringLiteral("AlertController: a second cancel action (\"%1\") is left out")
                       .arg(action.title()));
        return;
    }
    m_actions.append(action);
    rebuild();
}

// Returns indexes into m_actions. With Cancel, A, B added in that order the result is 1, 2, 0; an
// alert with OK, Cancel gives 1, 0, while a sheet with the same two gives 0, 1.
QList<int> AlertController::displayOrder() const {
    QList<int> order;
    int cancel = -1;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i).style() == AlertAction::Style::Cancel)
            cancel = i;
        else
            order.append(i);
    }
    if (cancel >= 0) {
        // Side by side, the cancel action is on the left; everywhere else it comes last.
        if (m_style == Style::Alert && m_actions.size() == 2)
            order.prepend(cancel);
        else
            order.append(cancel);
    }
    return order;
}

QStringList AlertController::buttonTitles() const {
    QStringList titles;
    for (int index : displayOrder())
        titles << m_actions.at(index).title();
    return titles;
}

bool AlertController::pressButton(const QString& title) {
    // Loads the view if need be: the buttons exist only after rebuild() has run with a cover.
    view();
    // A person presses a button once the alert has come in.
    Presentation::finishRunning();
    for (const QPointer<QPushButton>& button : std::as_const(m_buttons)) {
        if (!button || button->text() != title) continue;
        if (!button->isEnabled()) return false;
        // Compared after the click, so true means that this very press answered the alert, not
        // merely that a button was found.
        const bool before = m_answered;
        const QPointF local = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        if (button) QApplication::sendEvent(button, &release);
        return !before && m_answered;
    }
    return false;
}

QList<AlertController*> AlertController::visibleAlerts() {
    QList<AlertController*> alerts;
    for (const QPointer<AlertController>& alert : std::as_const(liveAlerts()))
        if (alert && !alert->m_answered && alert->presentingViewController()) alerts.append(alert);
    // Bottom first, as they are stacked in the window.
    std::stable_sort(alerts.begin(), alerts.end(), [](AlertController* a, AlertController* b) {
        QWidget* va = a->viewIfLoaded();
        QWidget* vb = b->viewIfLoaded();
        // Siblings are drawn in child order, so the index tells which cover lies on top. Two
        // covers under different parents cannot be ranked this way and compare as equal.
        if (!va || !vb || va->parentWidget() != vb->parentWidget() || !va->parentWidget()) return false;
        const QObjectList& children = va->parentWidget()->children();
        return children.indexOf(va) < children.indexOf(vb);
    });
    return alerts;
}

void AlertController::loadView() {
    auto* cover = new QWidget;
    cover->setObjectName(QStringLiteral("AlertController"));
    cover->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(cover, QColor(0, 0, 0, 102));
    // The filter lets the panels follow the cover's size: eventFilter() lays them out again on
    // each resize without remaking them, so the buttons and typed text stay.
    cover->installEventFilter(this);
    setView(cover);
    rebuild();
}

bool AlertController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return ViewController::eventFilter(watched, event);
}

void AlertController::rebuild() {
    QWidget* cover = viewIfLoaded();
    if (!cover) return;
    // The fields outlive the box they sit on, with what was typed in them.
    for (const QPointer<QLineEdit>& field : std::as_const(m_textFields))
        if (field) field->setParent(nullptr);
    // The labels, buttons and separator lines are children of these panels and go with them. Their
    // QPointers turn null, and layoutContent() later drops the old separator entries.
    delete m_box;
    delete m_cancelBox;
    m_buttons.clear();
    m_buttonActions.clear();

    const bool alert = m_style == Style::Alert;
    m_box = panel(cover, QStringLiteral("AlertControllerBox"));
    m_titleLabel = new QLabel(title(), m_box);
    m_titleLabel->setObjectName(QStringLiteral("AlertControllerTitle"));
    m_messageLabel = new QLabel(m_message, m_box);
    m_messageLabel->setObjectName(QStringLiteral("AlertControllerMessage"));
    for (QLabel* label : {m_titleLabel.data(), m_messageLabel.data()}) {
        // Titles and messages are often a server's or a push message's text: shown as it is, never
        // taken for HTML.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        QFont font = label->font();
        // Only an alert's title gets 17 pixels; its message and both texts of a sheet get 13.
        font.setPixelSize(alert && label == m_titleLabel ? 17 : 13);
        font.setBold(label == m_titleLabel);
        label->setFont(font);
        label->setStyleSheet(alert ? QStringLiteral("color: black;") : QStringLiteral("color: #8f8f8f;"));
        label->setVisible(!label->text().isEmpty());
    }

    if (alert)
        for (const QPointer<QLineEdit>& field : std::as_const(m_textFields))
            if (field) {
                field->setParent(m_box);
                field->show();
            }

    const QList<int> order = displayOrder();
    for (int index : order) {
        const AlertAction& action = m_actions.at(index);
        const bool sheetCancel = !alert && action.style() == AlertAction::Style::Cancel;
        if (sheetCancel) m_cancelBox = panel(cover, QStringLiteral("AlertControllerCancelBox"));
        auto* button = new QPushButton(action.title(), sheetCancel ? m_cancelBox.data() : m_box.data());
        button->setObjectName(QStringLiteral("AlertControllerButton"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                           "QPushButton:pressed { background: rgba(0,0,0,20); }")
                .arg(colorFor(action.style())));
        QFont font = button->font();
        font.setPixelSize(alert ? 17 : 20);
        font.setBold(action.style() == AlertAction::Style::Cancel);
        button->setFont(font);
        // Captures the index into m_actions, not the place on screen, so the reordering by
        // displayOrder() does not matter to answer(). Actions are only ever appended, so the index
        // stays valid.
        connect(button, &QPushButton::clicked, this, [this, index] { answer(index); });
        button->show();
        m_buttons.append(button);
        m_buttonActions.append(index);
    }
    layoutContent();
}

// Works downwards with y as the height used so far, which ends up as the height of m_box. For an
// alert with a 20-pixel title and two buttons, the title takes 20 to 40, padding brings y to 60,
// the button row brings it to 104, and the box is centred with that height.
void AlertController::layoutContent() {
    QWidget* cover = viewIfLoaded();
    if (!cover || !m_box) return;
    const bool alert = m_style == Style::Alert;
    const int width = alert ? kAlertWidth : cover->width() - 2 * kSheetMargin;
    const int textWidth = width - 32;

    // The header: title and message.
    int y = 0;
    const bool hasTitle = !m_titleLabel->text().isEmpty();
    const bool hasMessage = !m_messageLabel->text().isEmpty();
    // Without a title or message y stays 0, which the code below reads as "nothing above": no
    // padding is added, and a first stacked button gets no line over it.
    if (hasTitle || hasMessage) {
        y = alert ? 20 : 14;
        if (hasTitle) {
            const int h = m_titleLabel->heightForWidth(textWidth);
            m_titleLabel->setGeometry(16, y, textWidth, h);
            y += h;
        }
        if (hasMessage) {
            if (hasTitle) y += 4;
            const int h = m_messageLabel->heightForWidth(textWidth);
            m_messageLabel->setGeometry(16, y, textWidth, h);
            y += h;
        }
        y += alert ? 20 : 14;
    }
    if (alert) {
        for (const QPointer<QLineEdit>& field : std::as_const(m_textFields)) {
            if (!field) continue;
            // A field with no header above it still needs the top padding; after a header, y
            // already includes it.
            if (y == 0) y = 20;
            field->setGeometry(16, y, textWidth, kTextFieldHeight);
            y += kTextFieldHeight + 8;
        }
        // Together with the 8 pixels after the last field this leaves a gap of 20 above the
        // buttons.
        if (!m_textFields.isEmpty()) y += 12;
    }

    // The buttons, each under a separator line.
    for (const QPointer<QWidget>& line : std::as_const(m_separators))
        delete line;
    m_separators.clear();
    auto separator = [this](QWidget* parent, const QRect& frame) {
        m_separators.append(separatorLine(parent, frame));
    };
    const int buttonHeight = alert ? kAlertButtonHeight : kSheetButtonHeight;
    // Must agree with the two-action case in displayOrder(), which puts the cancel action first so
    // that it lands on the left here.
    const bool sideBySide = alert && m_buttons.size() == 2;
    int cancelHeight = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons.at(i);
        // The sheet's cancel button fills its own panel and adds nothing to y. In an alert
        // m_cancelBox is null and no button matches.
        if (button->parentWidget() == m_cancelBox) {
            button->setGeometry(0, 0, width, buttonHeight);
            cancelHeight = buttonHeight;
            continue;
        }
        if (sideBySide) {
            // The second button takes what the first leaves, so an odd width would lose no pixel.
            // Both share one row, so y moves on only after the second.
            const int half = width / 2;
            if (i == 0) separator(m_box, QRect(0, y, width, 1));
            button->setGeometry(i == 0 ? 0 : half, y + 1, i == 0 ? half : width - half, buttonHeight - 1);
            if (i == 1) {
                separator(m_box, QRect(half, y, 1, buttonHeight));
                y += buttonHeight;
            }
            continue;
        }
        // The line takes the top pixel of the button's slot. In a sheet without a header the first
        // button gets 0 to 57 in full; the second has its line at 57 and starts at 58 with a
        // height of 56.
        if (y > 0) separator(m_box, QRect(0, y, width, 1));
        button->setGeometry(0, y + (y > 0 ? 1 : 0), width, buttonHeight - (y > 0 ? 1 : 0));
        y += buttonHeight;
    }
    // The lines are made after the buttons and would lie over them. The upright line shares a
    // pixel column with the right button; once raised, that button takes the touch there and the
    // line shows through its transparent background.
    for (QPushButton* button : std::as_const(m_buttons))
        button->raise();

    if (alert) {
        m_box->setGeometry((cover->width() - width) / 2, (cover->height() - y) / 2, width, y);
    } else {
        // Stacked from the bottom up. On a cover 812 high, bottom starts at 804, the cancel panel
        // takes 747 to 804, and the main panel ends at 739, one margin above it.
        int bottom = cover->height() - kSheetMargin;
        if (m_cancelBox) {
            m_cancelBox->setGeometry(kSheetMargin, bottom - cancelHeight, width, cancelHeight);
            bottom -= cancelHeight + kSheetMargin;
        }
        m_box->setGeometry(kSheetMargin, bottom - y, width, y);
        // A sheet whose only content is a cancel action has y at 0, so the empty main panel is
        // hidden.
        m_box->setVisible(y > 0);
    }
}

// The one gate for answer() and withdraw(): the first caller gets true and goes on, later ones get
// false. The flag, not the disabled buttons, is what decides.
bool AlertController::takeNoMoreAnswers() {
    if (m_answered) return false;
    m_answered = true;
    for (const QPointer<QPushButton>& button : std::as_const(m_buttons))
        if (button) button->setEnabled(false);
    return true;
}

void AlertController::withdraw() {
    // An alert that is not presented is only marked as answered, as there is nothing to dismiss.
    if (takeNoMoreAnswers() && presentingViewController()) Presentation::dismissOne(this, true, {});
}

void AlertController::answer(int actionIndex) {
    // The range is checked first, so a bad index does not use up the alert's one answer.
    if (actionIndex < 0 || actionIndex >= m_actions.size() || !takeNoMoreAnswers()) return;
    // Copied out because the completion runs after the dismissal: it holds its own copy and does
    // not refer to the alert.
    const std::function<void()> handler = m_actions.at(actionIndex).handler();
    if (m_willDismiss) m_willDismiss(actionIndex);
    // With no dismissal to wait for, the handler runs at once.
    if (!presentingViewController()) {
        if (handler) handler();
        return;
    }
    Presentation::dismissOne(this, true, [handler] {
        if (handler) handler();
    });
}

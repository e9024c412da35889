/*
 * Asks for a free-text reason in one shared panel and hands the answer to a callback. loadView
 * builds and places the views; viewDidLoad then styles them, puts the placeholder in the box and
 * connects the box and both buttons. The placeholder is real text in the box, so the event filter
 * takes it out on focus and puts it back when an empty box loses focus, and canAction has to turn
 * it into an empty reason. Since the panel is shared, a presenting page sets its own callback
 * before showing it.
 */
#include "Mall_cancleOrderAlert.h"

#include "platform/foundation/Singleton.h"
#include "platform/foundation/Watched.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/TextViewChanges.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTitle = QStringLiteral("退款原因");
const QString kAlertCancel = QStringLiteral("取消");
const QString kSure = QStringLiteral("确定");
const QColor kPanelBorder = QColor::fromRgbF(0.843, 0.843, 0.843);
const QColor kDimmed = QColor::fromRgbF(0, 0, 0, 0.5);
constexpr int kAlertWidth = 280;
constexpr int kAlertHeight = 210;
constexpr int kAlertButtonHeight = 40;

// Keeps the one panel with a parent, so that no container deletes it once it is dismissed.
struct AlertKeeper : QObject {
    Mall_cancleOrderAlert* alert = new Mall_cancleOrderAlert(this);
};

QPushButton* panelButton(QWidget* panel, const QString& title, const char* name, const QRect& frame) {
    auto* button = new QPushButton(title, panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->setFlat(true);
    // A button that takes no focus leaves the text box focused when it is clicked, so the click
    // itself does not set off the placeholder swap in eventFilter.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border-top: 1px solid %1; background: white; }")
                              .arg(kPanelBorder.name()));
    return button;
}
} // namespace

Mall_cancleOrderAlert* Mall_cancleOrderAlert::shareAlertController() {
    return Singleton<AlertKeeper>::instance()->alert;
}

Mall_cancleOrderAlert::Mall_cancleOrderAlert(QObject* parent)
    : ViewController(parent) {
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

Mall_cancleOrderAlert::~Mall_cancleOrderAlert() = default;

void Mall_cancleOrderAlert::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::size());
    m_baseView = new QWidget(view);
    m_baseView->setObjectName(QStringLiteral("baseView"));
    // Centres the panel from the screen size: on a 360 by 640 screen its corner is at (40, 215).
    m_baseView->setGeometry((view->width() - kAlertWidth) / 2, (view->height() - kAlertHeight) / 2,
                            kAlertWidth, kAlertHeight);
    m_titleLable = new QLabel(kTitle, m_baseView);
    m_titleLable->setObjectName(QStringLiteral("titleLable"));
    m_titleLable->setAlignment(Qt::AlignCenter);
    m_titleLable->setGeometry(0, 10, kAlertWidth, 24);
    m_titleLable->setFont(Font::systemFontOfSize(16));
    m_mTextView = new QPlainTextEdit(m_baseView);
    m_mTextView->setObjectName(QStringLiteral("mTextView"));
    // The height is what the title area, the buttons and a 15 point gap leave: 210 - 44 - 40 - 15
    // = 111, so the box ends at 155 and the buttons begin at 170.
    m_mTextView->setGeometry(15, 44, kAlertWidth - 30, kAlertHeight - 44 - kAlertButtonHeight - 15);
    const int half = kAlertWidth / 2;
    m_cancelBtn = panelButton(m_baseView, kAlertCancel, "cancelBtn",
                              QRect(0, kAlertHeight - kAlertButtonHeight, half, kAlertButtonHeight));
    // Only this button is tagged; canAction takes a button with another tag as the confirmation.
    Tag::set(m_cancelBtn, kCancelTag);
    m_sureBtn = panelButton(m_baseView, kSure, "sureBtn",
                            QRect(half, kAlertHeight - kAlertButtonHeight, half, kAlertButtonHeight));
    setView(view);
}

void Mall_cancleOrderAlert::viewDidLoad() {
    ViewController::viewDidLoad();
    // The dimmed background is the page's own: a style sheet on it would dim the panel's title too.
    Animation::setBackgroundColor(view(), kDimmed);
    m_baseView->setAttribute(Qt::WA_StyledBackground);
    m_baseView->setStyleSheet(
        QStringLiteral("#baseView { background: white; border: 1px solid %1; border-radius: 3px; }")
            .arg(kPanelBorder.name()));
    m_mTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 1px solid %1; }")
                                   .arg(kPanelBorder.name()));
    // Set before textChanged is connected. The placeholder has no line break, which agrees with
    // m_lineBreaks starting at 0.
    m_mTextView->setPlainText(kPlaceholder);
    m_mTextView->installEventFilter(this);
    // A line break typed into the box is kept and closes the keyboard.
    connect(m_mTextView, &QPlainTextEdit::textChanged, this, [this] {
        // Comparing with the previous count tells an added break from other edits: going from 0 to
        // 1 ends editing, while deleting a break or typing letters only updates the count. The
        // focus test keeps text set by code from ending anything.
        const qsizetype breaks = m_mTextView->toPlainText().count(QLatin1Char('\n'));
        if (breaks > m_lineBreaks && m_mTextView->hasFocus()) TextViewChanges::endEditing(m_mTextView);
        m_lineBreaks = breaks;
    });
    for (QPushButton* button : {m_cancelBtn.data(), m_sureBtn.data()})
        connect(button, &QPushButton::clicked, this, [this, button] { canAction(button); });
}

bool Mall_cancleOrderAlert::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(watched, m_mTextView)) {
        // Only the exact placeholder is cleared, so a reason typed earlier survives a new focus.
        // On the way out only a wholly empty box gets it back; spaces count as text.
        if (event->type() == QEvent::FocusIn && m_mTextView->toPlainText() == kPlaceholder)
            m_mTextView->clear();
        else if (event->type() == QEvent::FocusOut && m_mTextView->toPlainText().isEmpty())
            m_mTextView->setPlainText(kPlaceholder);
    }
    return ViewController::eventFilter(watched, event);
}

// The callback runs before the dismissal, and without a callback the confirm button only
// dismisses. An untouched box and one emptied while focused both give "".
void Mall_cancleOrderAlert::canAction(QAbstractButton* sender) {
    if (Tag::of(sender) != kCancelTag && m_returnResonDic) {
        const QString text = m_mTextView->toPlainText();
        m_returnResonDic({{QStringLiteral("reson"), text == kPlaceholder ? QString() : text}});
    }
    dismissViewControllerAnimated(false);
}

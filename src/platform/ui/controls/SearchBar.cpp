/*
 * Places a text field and a cancel button by hand and turns their signals and focus events into
 * delegate calls. The m_editing flag decides what counts as a beginning or an end: the event
 * filter and the responder methods both go through beginEditing() and endEditing(), so whichever
 * comes second does nothing. Frames are worked out from the current size, and
 * setShowsCancelButton() either applies them at once or animates the field towards them.
 */
#include "platform/ui/controls/SearchBar.h"

#include "platform/foundation/Watched.h"
#include "platform/ui/animation/Animation.h"

#include <QAbstractAnimation>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace {
constexpr int kFieldMargin = 8;
constexpr int kFieldHeight = 28;
constexpr int kCancelWidth = 52;
} // namespace

SearchBar::SearchBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SearchBar"));
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, QColor(0xC9, 0xC9, 0xCE));
    setPalette(strip);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("SearchBarTextField"));
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                          " padding: 0 8px; }"));
    // Editing begins with a tap (or becomeFirstResponder()), not when the window is activated.
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->installEventFilter(this);
    // textEdited, unlike textChanged, is not emitted by setText(), so the program's own changes
    // stay silent.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (SearchBarDelegate* d = delegate()) d->searchBarTextDidChange(this, text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (SearchBarDelegate* d = delegate()) d->searchBarSearchButtonClicked(this);
    });

    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("SearchBarCancelButton"));
    m_cancel->setFlat(true);
    m_cancel->setFocusPolicy(Qt::NoFocus); // a tap on it leaves the keyboard where it is
    m_cancel->setStyleSheet(
        QStringLiteral("QPushButton { color: #007AFF; border: none; background: transparent; }"));
    // Must agree with m_showsCancelButton, which starts false: setShowsCancelButton(false) would
    // return early and hide nothing.
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (SearchBarDelegate* d = delegate()) d->searchBarCancelButtonClicked(this);
    });

    resize(sizeHint());
    // A widget not yet shown gets its resize event only on showing, so the children are placed
    // here directly.
    layoutContent();
}

SearchBar::~SearchBar() {
    // The field goes with the bar: its focus-out is no end of editing to tell anyone about.
    m_field->removeEventFilter(this);
}

QSize SearchBar::sizeHint() const {
    return {375, kHeight};
}

QString SearchBar::text() const {
    return m_field->text();
}

void SearchBar::setText(const QString& text) {
    m_field->setText(text);
}

QString SearchBar::placeholder() const {
    return m_field->placeholderText();
}

void SearchBar::setPlaceholder(const QString& placeholder) {
    m_field->setPlaceholderText(placeholder);
}

QRect SearchBar::fieldFrame(bool withCancelButton) const {
    const int right = withCancelButton ? kCancelWidth : kFieldMargin;
    // At 375 x 44 the field is 375 - 8 - 8 = 359 wide, or 375 - 8 - 52 = 315 beside the button,
    // with its top at (44 - 28) / 2 = 8. A bar too narrow for both margins gives width 0, not a
    // negative one.
    return {kFieldMargin, (height() - kFieldHeight) / 2, qMax(0, width() - kFieldMargin - right),
            kFieldHeight};
}

QRect SearchBar::cancelFrame() const {
    return {width() - kCancelWidth, 0, kCancelWidth, height()};
}

void SearchBar::layoutContent() {
    // A running animation aims at a frame worked out for the old size, so it is ended before the
    // new one is set.
    if (m_animation) Animation::finish(m_animation);
    m_field->setGeometry(fieldFrame(m_showsCancelButton));
    m_cancel->setGeometry(cancelFrame());
}

void SearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutContent();
}

void SearchBar::setShowsCancelButton(bool shows, bool animated) {
    if (shows == m_showsCancelButton) return;
    // Set before any animation runs, so a resize on the way lays out for the final state.
    m_showsCancelButton = shows;
    // The callback of an earlier hide hides the button, so that animation is ended before show()
    // below, not after it.
    if (m_animation) Animation::finish(m_animation);
    m_cancel->setGeometry(cancelFrame());
    if (shows) m_cancel->show();
    // The callback captures a guarded pointer instead of this, so it can still run once the button
    // is gone. When hiding, the button stays visible until then.
    const QPointer<QPushButton> cancel = m_cancel;
    auto done = [cancel, shows] {
        if (cancel && !shows) cancel->hide();
    };
    if (!animated) {
        m_field->setGeometry(fieldFrame(shows));
        done();
        return;
    }
    m_animation =
        Animation::animate(kCancelButtonSeconds, {Animation::frame(m_field, fieldFrame(shows))}, done);
}

bool SearchBar::becomeFirstResponder() {
    if (!isVisible() || !isEnabled()) return false;
    // In an active window the focus-in arrives during this call and eventFilter() has already
    // begun editing.
    m_field->setFocus(Qt::OtherFocusReason);
    // A window that is not active gives the focus when it becomes active; editing begins now.
    beginEditing();
    return true;
}

bool SearchBar::resignFirstResponder() {
    if (m_field->hasFocus()) m_field->clearFocus();
    // Covers editing that began without the focus; if clearFocus() has already ended it, this does
    // nothing.
    endEditing();
    return true;
}

void SearchBar::beginEditing() {
    if (m_editing) return;
    // Changed before the delegate is told, so a nested becomeFirstResponder() reports no second
    // beginning.
    m_editing = true;
    if (SearchBarDelegate* d = delegate()) d->searchBarTextDidBeginEditing(this);
}

void SearchBar::endEditing() {
    if (!m_editing) return;
    m_editing = false;
    if (SearchBarDelegate* d = delegate()) d->searchBarTextDidEndEditing(this);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
    if (isWatched(watched, m_field)) {
        if (event->type() == QEvent::FocusIn) {
            beginEditing();
        } else if (event->type() == QEvent::FocusOut) {
            // The window going to the background, or a context menu, is no end of editing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // m_editing stays true across these two, so the focus-in on return is not reported as
            // a new beginning.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) endEditing();
        }
    }
    return QWidget::eventFilter(watched, event);
}

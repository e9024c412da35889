/*
 * Attaches a helper object to a button on the first setImage() call and keeps the state images in
 * it. The helper listens to the button's signals and filters its events; each relevant change
 * leads to refresh(), which works out the state anew and sets the icon. The free functions find
 * the helper again through the button's children, so no separate registry is needed.
 */
#include "platform/ui/views/ButtonStateImages.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHash>
#include <QIcon>

namespace {
// The images of one button and the watch that keeps its icon up to date; a child of the button.
class StateImages final : public QObject {
public:
    explicit StateImages(QAbstractButton* button)
        : QObject(button)
        , m_button(button) {
        setObjectName(QStringLiteral("ButtonStateImages"));
        button->installEventFilter(this);
        // When these signals arrive, isDown() and isChecked() already hold the new state, so
        // refresh() can run directly.
        connect(button, &QAbstractButton::pressed, this, &StateImages::refresh);
        connect(button, &QAbstractButton::released, this, &StateImages::refresh);
        connect(button, &QAbstractButton::toggled, this, &StateImages::refresh);
    }

    static StateImages* of(const QAbstractButton* button) {
        // The name does the finding: the class declares no Q_OBJECT, so the type alone would match
        // any QObject child.
        return button->findChild<StateImages*>(QStringLiteral("ButtonStateImages"),
                                               Qt::FindDirectChildrenOnly);
    }

    QHash<int, QPixmap> images;

    QPixmap current() const {
        const int state = ButtonStateImages::currentState(m_button);
        const QPixmap exact = images.value(state);
        // The fallback goes straight to the normal image: highlighted and selected (5) without its
        // own image does not try 1 or 4.
        return exact.isNull() ? images.value(ButtonStateImages::Normal) : exact;
    }

    void refresh() {
        const QPixmap shown = current();
        m_button->setIcon(shown.isNull() ? QIcon() : QIcon(shown));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Changes of focus and enabled state have no signal on the button, so they are caught as
        // events.
        switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The button changes its state while it handles the event: look once it has.
            QMetaObject::invokeMethod(this, &StateImages::refresh, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned; the button is this object's parent and deletes it.
    QAbstractButton* m_button;
};
} // namespace

namespace ButtonStateImages {

void setImage(QAbstractButton* button, const QPixmap& image, int state) {
    if (!button) return;
    StateImages* images = StateImages::of(button);
    if (!images) images = new StateImages(button);
    // Null images are never stored, so a null lookup result means that the state has no image.
    if (image.isNull())
        images->images.remove(state);
    else
        images->images.insert(state, image);
    images->refresh();
}

QPixmap image(const QAbstractButton* button, int state) {
    // Looks up exactly the state asked for, without the fallback to normal that currentImage()
    // has.
    const StateImages* images = button ? StateImages::of(button) : nullptr;
    return images ? images->images.value(state) : QPixmap();
}

// Needs a non-null button, unlike the other functions here, which accept null.
int currentState(const QAbstractButton* button) {
    int state = Normal;
    if (button->isDown()) state |= Highlighted;
    if (!button->isEnabled()) state |= Disabled;
    if (button->isChecked()) state |= Selected;
    if (button->hasFocus()) state |= Focused;
    return state;
}

QPixmap currentImage(const QAbstractButton* button) {
    const StateImages* images = button ? StateImages::of(button) : nullptr;
    return images ? images->current() : QPixmap();
}

} // namespace ButtonStateImages

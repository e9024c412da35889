/*
 * Shows pages as pop-ups over another page, each in a dimmed cover that is a child of that page's
 * view. No list of pop-ups is kept: the covers among the view's children are the record, in
 * stacking order, and one that is being dismissed no longer counts. A cover borrows the pop-up's
 * view, brings it in, and on dismissal moves it out, gives the keyboard back, hands the view back
 * and deletes itself. Appearance calls on the pop-up page are begun before each animation and
 * ended in its completion.
 */
#include "platform/ui/navigation/PopupPresenter.h"

#include "platform/foundation/Log.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/navigation/ModalKeyboard.h"
#include "platform/ui/navigation/ViewController.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace {
const QString kPopupCoverName = QStringLiteral("PopupCover");

// The dimmed cover over the page's view that holds one pop-up.
class PopupCover final : public QWidget {
public:
    // Ownership is settled here: a pop-up page without a parent at this moment is deleted with the
    // cover, and one with a parent is left to it.
    PopupCover(ViewController* over, ViewController* popup, const PopupPresenter::Options& options)
        : QWidget(over->view())
        , m_over(over)
        , m_popup(popup)
        , m_popupView(popup->view())
        , m_options(options)
        , m_owned(popup->parent() == nullptr) {
        setObjectName(kPopupCoverName);
        QWidget* pageView = over->view();
        setGeometry(pageView->rect());
        m_dim = new QWidget(this);
        m_dim->setObjectName(QStringLiteral("PopupBackground"));
        m_dim->setGeometry(rect());
        Animation::setBackgroundColor(m_dim, Qt::transparent);
        // A view that was never sized would be invisible and could not be centred, so it takes its
        // size hint.
        if (m_popupView->size().isEmpty()) m_popupView->resize(m_popupView->sizeHint());
        m_popupView->setParent(this);
        // The cover watches the page's view so that it can follow its size.
        pageView->installEventFilter(this);
        raise();
        show();
        m_keyboardBefore = ModalKeyboard::take(this);
    }

    // This also runs when the page's view is deleted and takes its children along. The pop-up's
    // view must leave first, or it would be deleted as a child of the cover.
    ~PopupCover() override {
        // A pop-up page that stays keeps its view.
        takeOutPopupView();
        if (m_owned && m_popup) m_popup->deleteLater();
    }

    ViewController* popup() const { return m_popup; }
    bool isDismissing() const { return m_dismissing; }

    void present(bool animated, std::function<void()> completion) {
        const QRect end = finalFrame();
        // The alpha is kept within 0 to 1 before scaling: 0.4 gives 102 out of 255, and 1.5 gives
        // 255.
        const QColor dim(0, 0, 0, qRound(qBound(0.0, m_options.backgroundAlpha, 1.0) * 255));
        if (m_popup) m_popup->beginAppearanceTransition(true, animated);
        QList<Animation::Change> changes{Animation::backgroundColor(m_dim, dim)};
        if (m_options.transition == PopupPresenter::Transition::Slide) {
            // The starting state is set before the view is shown, so that it does not flash at its
            // final place: below the cover for a slide, fully see-through at its end frame
            // otherwise.
            m_popupView->setGeometry(belowFrame());
            changes.append(Animation::frame(m_popupView, end));
        } else {
            m_popupView->setGeometry(end);
            Animation::setAlpha(m_popupView, 0);
            changes.append(Animation::alpha(m_popupView, 1));
        }
        m_popupView->show();
        const QPointer<PopupCover> self(this);
        run(animated, changes, [self, completion = std::move(completion)] {
            if (!self) return;
            if (self->m_popup) self->m_popup->endAppearanceTransition();
            if (completion) completion();
        });
    }

    void dismiss(bool animated, std::function<void()> completion) {
        // Set first, so that coversOver() skips this cover from now on and another tap outside
        // does not dismiss it twice.
        m_dismissing = true;
        // An entrance still running is ended before the exit begins, so that the two do not move
        // the view against each other.
        if (m_animation) Animation::finish(m_animation);
        if (m_popup) m_popup->beginAppearanceTransition(false, animated);
        QList<Animation::Change> changes{Animation::backgroundColor(m_dim, Qt::transparent)};
        if (m_options.transition == PopupPresenter::Transition::Slide)
            changes.append(Animation::frame(m_popupView, belowFrame()));
        else
            changes.append(Animation::alpha(m_popupView, 0));
        const QPointer<PopupCover> self(this);
        run(animated, changes, [self, completion = std::move(completion)] {
            if (!self) return;
            // Copied out because the steps below take the cover apart; the guard also covers a
            // page deleted along the way. The caller's completion comes last, when the view is out
            // and the cover hidden.
            const QPointer<ViewController> popup = self->m_popup;
            ModalKeyboard::giveBack(self, self->m_keyboardBefore);
            self->takeOutPopupView();
            // Not deleted inside its own animation's completion.
            self->hide();
            self->deleteLater();
            if (popup) popup->endAppearanceTransition();
            if (completion) completion();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            m_dim->setGeometry(rect());
            // While an animation or a dismissal moves the view its frame is left alone; at rest it
            // is placed again for the new size.
            if (!m_animation && m_popupView && !m_dismissing) m_popupView->setGeometry(finalFrame());
        }
        return QWidget::eventFilter(watched, event);
    }

    // Touches that the pop-up does not take reach the cover; the page under it gets none.
    void mousePressEvent(QMouseEvent* event) override {
        // Both are in the cover's coordinates, as the view is its child, so they compare directly.
        // With the view gone, each press counts as outside.
        m_pressedOutside = !m_popupView || !m_popupView->geometry().contains(event->position().toPoint());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // Press and release must both fall outside the pop-up: a press on the dimmed part that is
        // dragged onto the pop-up and let go there dismisses nothing.
        const bool outside = m_pressedOutside &&
                             !(m_popupView && m_popupView->geometry().contains(event->position().toPoint()));
        m_pressedOutside = false;
        if (!outside || !m_options.dismissOnTapOutside || m_dismissing) return;
        // Pop-ups above this one stay until their own covers are tapped.
        const QList<ViewController*> shown = PopupPresenter::popupViewControllers(m_over);
        if (!shown.isEmpty() && shown.last() == m_popup) dismiss(true, {});
    }

private:
    // On a 320 by 568 cover, a 280 by 200 view goes to x 20, y 184 when centred and to y 368 at
    // the bottom. A view wider than the cover gets a negative x and sticks out equally on both
    // sides.
    QRect finalFrame() const {
        const QSize size = m_popupView->size();
        const int x = (width() - size.width()) / 2;
        const int y = m_options.position == PopupPresenter::Position::Bottom ? height() - size.height()
                                                                             : (height() - size.height()) / 2;
        return {QPoint(x, y), size};
    }

    // Same x as the final frame, with the top at the cover's lower edge, so the slide is straight
    // up or down and starts or ends out of sight.
    QRect belowFrame() const {
        QRect frame = finalFrame();
        frame.moveTop(height());
        return frame;
    }

    // Without animation the changes and the completion run before this returns, so callers must
    // have finished their own set-up first. With it, m_animation lets dismiss() end the movement
    // early and the resize handling stay out of its way, and the whole window takes no touches
    // meanwhile.
    void run(bool animated, const QList<Animation::Change>& changes, std::function<void()> completion) {
        if (!animated) {
            for (const Animation::Change& change : changes)
                Animation::apply(change);
            completion();
            return;
        }
        Animation::Options options;
        options.context = this;
        m_animation = Animation::animate(PopupPresenter::kDuration, changes, std::move(completion), options);
        ActivationGuard::blockTouchesDuring(window(), m_animation);
    }

    void takeOutPopupView() {
        // Does nothing when the view is gone or has been moved to another parent, which also makes
        // the second call, from the destructor, harmless. Alpha goes back to 1 because a fade-out
        // leaves it at 0, and the page may show its view elsewhere.
        if (!m_popupView || m_popupView->parent() != this) return;
        m_popupView->hide();
        m_popupView->setParent(nullptr);
        Animation::setAlpha(m_popupView, 1);
    }

    QPointer<ViewController> m_over;
    QPointer<ViewController> m_popup;
    QPointer<QWidget> m_popupView;
    // A plain pointer is enough: the widget is a child of the cover and lives as long as it does.
    QWidget* m_dim = nullptr;
    PopupPresenter::Options m_options;
    bool m_owned = false;
    bool m_dismissing = false;
    bool m_pressedOutside = false;
    QPointer<QAbstractAnimation> m_animation;
    QPointer<QWidget> m_keyboardBefore; // the widget that had the keyboard before the pop-up came
};

QList<PopupCover*> coversOver(ViewController* over) {
    QList<PopupCover*> covers;
    // Asks for the view only if it is loaded, so that looking for pop-ups does not create one.
    if (!over || !over->viewIfLoaded()) return covers;
    // Children in stacking order: the cover raised last is on top.
    for (QObject* child : over->viewIfLoaded()->children())
        if (auto* cover = dynamic_cast<PopupCover*>(child); cover && !cover->isDismissing())
            covers.append(cover);
    return covers;
}

// Stays true during a dismissal, until the view has left its cover, although coversOver() no
// longer lists that cover. Presenting the page again before then is refused.
bool isShownAsPopup(ViewController* page) {
    QWidget* view = page->viewIfLoaded();
    return view && dynamic_cast<PopupCover*>(view->parent());
}
} // namespace

void PopupPresenter::presentPopupViewController(ViewController* over, ViewController* popup,
                                                const Options& options, bool animated,
                                                std::function<void()> completion) {
    if (!over || !popup || over == popup) return;
    if (isShownAsPopup(popup)) {
        Log::write(QStringLiteral("pop-up: %1 is already shown; not shown again")
                       .arg(QString::fromLatin1(popup->metaObject()->className())));
        return;
    }
    // Owned by the page's view as its child; it deletes itself after a dismissal.
    auto* cover = new PopupCover(over, popup, options);
    cover->present(animated, std::move(completion));
}

bool PopupPresenter::dismissPopupViewController(ViewController* over, bool animated,
                                                std::function<void()> completion) {
    const QList<PopupCover*> covers = coversOver(over);
    if (covers.isEmpty()) {
        // With nothing to dismiss the completion still runs, at once, so a caller may chain its
        // next step to it; the result tells the two cases apart.
        if (completion) completion();
        return false;
    }
    covers.last()->dismiss(animated, std::move(completion));
    return true;
}

void PopupPresenter::dismissAllPopupViewControllers(ViewController* over, bool animated,
                                                    std::function<void()> completion) {
    const QList<PopupCover*> covers = coversOver(over);
    if (covers.isEmpty()) {
        if (completion) completion();
        return;
    }
    // The count is shared by the covers' completions and set to the full number before the first
    // dismissal. Three pop-ups count 2, 1, 0 and the caller's completion runs once, at 0, even
    // when each dismissal finishes inside the loop because nothing is animated.
    auto left = std::make_shared<qsizetype>(covers.size());
    auto shared = std::make_shared<std::function<void()>>(std::move(completion));
    for (PopupCover* cover : covers)
        cover->dismiss(animated, [left, shared] {
            if (--*left == 0 && *shared) (*shared)();
        });
}

// Listed from bottom to top, so the last is the one in front; the tap handling relies on this
// order. A cover whose page has been deleted is skipped.
QList<ViewController*> PopupPresenter::popupViewControllers(ViewController* over) {
    QList<ViewController*> pages;
    for (PopupCover* cover : coversOver(over))
        if (cover->popup()) pages.append(cover->popup());
    return pages;
}

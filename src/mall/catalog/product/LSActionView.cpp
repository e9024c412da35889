/*
 * Keeps a stack of bottom menus on one layer that is attached to the key window only while it is
 * needed. Having a parent widget is the sign that the layer is on a window: setMenu() attaches it
 * and leaveWindow() detaches it. The last entry of m_menus is the top menu, the one shown and the
 * one a tap outside dismisses. A dismissed menu leaves the stack at once but stays on the layer
 * until its animation ends, and the end step looks at the stack again before the layer leaves.
 */
#include "LSActionView.h"

#include "platform/foundation/Singleton.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/TiltFade.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/MenuView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"

#include <QLabel>
#include <QMutex>

namespace {

// A guarded pointer, because the layer is a child of the window while shown and is destroyed with
// it; the pointer then reads null and sharedActionView() makes another.
QPointer<LSActionView>& host() {
    static QPointer<LSActionView> shared;
    return shared;
}

QColor black(qreal alpha) {
    QColor color(Qt::black);
    color.setAlphaF(alpha);
    return color;
}

Animation::Options curve(QEasingCurve::Type type, QObject* context) {
    Animation::Options options;
    options.curve = QEasingCurve(type);
    options.context = context;
    return options;
}

} // namespace

LSActionView::LSActionView(QWidget* parent)
    : QWidget(parent) {
    setGeometry(Screen::bounds());
    Animation::setBackgroundColor(this, black(0));
    auto* tap =
        new TapGestureRecognizer(this, [this](GestureRecognizer* recognizer) { tapAction(recognizer); });
    tap->shouldBegin = [this](GestureRecognizer* recognizer) {
        return gestureRecognizerShouldBegin(recognizer);
    };
    m_tapGesture = tap;
}

LSActionView* LSActionView::sharedActionView() {
    static QMutex creating;
    QMutexLocker lock(&creating);
    if (!host()) {
        host() = new LSActionView;
        // Deletes through host() rather than a captured pointer, so a layer already destroyed with
        // its window is not deleted twice.
        SingletonRegistry::add([] { delete host().data(); });
    }
    return host();
}

void LSActionView::showSelectViewWithData(const QVariantMap& data, ViewController* andCtrl, bool isInList,
                                          bool AndIsEdit, LSSelectTypeView::SelectTypeBlock AndAddCartClick) {
    auto* sheet = new LSSelectTypeView;
    sheet->setGeometry(Screen::bounds());
    sheet->setData(data);
    sheet->setShopCtrl(andCtrl);
    sheet->setIsShowInList(isInList);
    sheet->setIsEdit(AndIsEdit);
    sheet->setSelectTypeBlock(std::move(AndAddCartClick));
    m_dissmissDelegate = sheet;
    setMenu(sheet, true);
}

QList<MenuView*> LSActionView::menus() const {
    QList<MenuView*> live;
    for (const QPointer<MenuView>& menu : m_menus)
        if (menu) live << menu;
    return live;
}

// On the host, laid out, on the bottom edge.
void LSActionView::place(MenuView* menu) {
    menu->setStyle(m_style);
    if (menu->parentWidget() != this) menu->setParent(this);
    // Laid out before it shows, so the content it builds shows with it.
    menu->layoutSubviews();
    // The position is set after the layout because it depends on the menu's final height: on a
    // layer 800 high a menu of 300 goes to y 500.
    menu->show();
    menu->setGeometry(0, height() - menu->height(), menu->width(), menu->height());
}

void LSActionView::setMenu(MenuView* menu, bool animation) {
    if (!menu) return;
    // Without a key window the menu is neither shown nor recorded. A layer already on a window
    // keeps its place there.
    if (!parentWidget()) {
        Window* window = Window::keyWindow();
        if (!window) return;
        setParent(window);
        setGeometry(window->rect());
        show();
        raise();
        window->raiseOverlays();
    }
    for (MenuView* shown : menus())
        shown->hide();
    // Entries of destroyed menus must go before the count below, or a first menu would look like a
    // second one and appear without the dim.
    m_menus.removeAll(nullptr);
    m_menus.append(menu);
    place(menu);
    if (animation && m_menus.size() == 1) {
        Animation::animate(kSeconds, {Animation::backgroundColor(this, black(kDimAlpha))}, {},
                           curve(QEasingCurve::OutQuad, this));
        TiltFade::play(menu, TiltFade::kTilted, TiltFade::kShown, kSeconds, QEasingCurve::OutQuad);
    }
}

void LSActionView::dismissMenu(MenuView* menu, bool Animated) {
    if (!parentWidget() || !menu) return;
    // Taken off the stack before any animation, so a second tap during the move cannot dismiss the
    // same menu again, and the count tells what remains below it.
    m_menus.removeAll(menu);
    m_menus.removeAll(nullptr);
    if (!Animated || !m_menus.isEmpty()) {
        menu->leaveHost();
        if (!m_menus.isEmpty()) {
            place(m_menus.last());
        } else {
            // No menu left and nothing to animate: the undimmed end state at once.
            Animation::setBackgroundColor(this, black(0));
            leaveWindow();
        }
        return;
    }
    TiltFade::play(menu, TiltFade::kShown, TiltFade::kTilted, kSeconds, QEasingCurve::InQuad);
    undim(menu);
}

// The "lighting": the dim goes; at its end the host (and the leaving menu) leave, unless a menu
// was shown meanwhile.
void LSActionView::undim(MenuView* leaving) {
    // The menu may be destroyed during the fade, so the end step holds it by a guarded pointer.
    const QPointer<MenuView> menu(leaving);
    Animation::animate(
        kSeconds, {Animation::backgroundColor(this, black(0))},
        [this, menu] {
            if (menu) menu->leaveHost();
            // A menu shown during the fade is on the stack by now, and the layer must stay for it.
            if (m_menus.isEmpty()) leaveWindow();
        },
        curve(QEasingCurve::InQuad, this));
}

void LSActionView::dissmissSelectView() {
    m_menus.removeAll(nullptr);
    if (!m_menus.isEmpty()) {
        dismissMenu(m_menus.last(), true);
        return;
    }
    // The layer can still be on the window with an empty stack, for example when its last menu was
    // destroyed without being dismissed.
    if (parentWidget()) undim(nullptr);
}

void LSActionView::leaveWindow() {
    hide();
    setParent(nullptr);
}

// Decides whether a touch counts as outside. The top menu's mask, or its full rectangle when it
// has none, is moved from the menu's coordinates to the layer's: for a menu at y 500 without a
// mask, a touch at y 400 begins the tap and one inside the menu does not.
bool LSActionView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer) const {
    const QList<MenuView*> shown = menus();
    if (shown.isEmpty()) return true;
    const MenuView* top = shown.last();
    const QPoint at = recognizer->locationInView(this).toPoint();
    const QRegion area = top->mask().isEmpty() ? QRegion(top->rect()) : top->mask();
    return !area.translated(top->pos()).contains(at);
}

void LSActionView::tapAction(GestureRecognizer*) {
    const QList<MenuView*> shown = menus();
    // gestureRecognizerShouldBegin() lets a tap through when no menu is left, so the stack can be
    // empty here.
    if (shown.isEmpty()) return;
    dismissMenu(shown.last(), true);
    if (m_dissmissDelegate) m_dissmissDelegate->dissmissView();
}

QImage LSActionView::capture() const {
    Window* window = Window::keyWindow();
    return window ? window->grab().toImage() : QImage();
}

void LSActionView::initBgAndShotView() {
    Window* window = Window::keyWindow();
    if (!window) return;
    const QImage shot = capture();
    m_blackMask = new QWidget(window);
    m_blackMask->setGeometry(window->rect());
    Animation::setBackgroundColor(m_blackMask, Qt::black);
    m_screenShotView = new QLabel(m_blackMask);
    m_screenShotView->setGeometry(window->rect());
    m_screenShotView->setPixmap(QPixmap::fromImage(shot));
    m_blackMask->show();
}

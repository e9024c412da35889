#pragma once

#include <QPointer>
#include <QWidget>

// A modal page (an alert, an action sheet, a presented page, a pop-up) takes the keyboard as it
// comes: what is typed while it is up reaches it, or the field in it that takes the keyboard,
// never a field under it; Tab does not lead out of it. When it goes, the widget that had the
// keyboard before gets it back, if it is still on screen. Presentation and PopupPresenter use it
// for every page they put up.
namespace ModalKeyboard {

// Moves the keyboard focus of the modal view's window into `modal` (shown), unless it lies there
// already. Returns the widget that had it, to give it back later (nullptr when none or when the
// modal view had it).
QPointer<QWidget> take(QWidget* modal);
// Whether the keyboard focus of the modal view's window lies in it.
bool holds(const QWidget* modal);
// The modal view goes: when the keyboard focus lies in it, it leaves it (so that it is handed to
// no other widget as the view hides) and goes to `before`, when that is still shown and enabled.
void giveBack(QWidget* modal, const QPointer<QWidget>& before);

} // namespace ModalKeyboard

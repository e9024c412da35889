#pragma once

#include "gateway/PVSHDevice.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class CollectionView;
class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class ScrollView;

// The pieces the smart-home editor pages (devices, sensors, scenes) build their forms from.
namespace SmartHomeForm {

// Paints the page light grey (244, 244, 244) by palette: a style sheet would paint every child
// grey as well.
void paintPageGrey(QWidget* page);
// The form's scroll view in `page`, named `name`; `tapWatcher` watches its content for the taps
// that end editing (endEditingOnTap).
ScrollView* scrollForm(QWidget* page, const QString& name, QObject* tapWatcher);
// A tap on the form's content ends editing of `field`; for the page's event filter.
void endEditingOnTap(const QPointer<ScrollView>& form, const QObject* watched, const QEvent* event,
                     const QPointer<QLineEdit>& field);

// The white, borderless name field of a form, 15 points in, with its placeholder.
QLineEdit* nameField(QWidget* content, const QString& name, const QString& placeholder);
// The form's orange save button.
QPushButton* saveButton(QWidget* content, const QString& name);
// A grid of pictures or devices on a flow layout without spacing.
CollectionView* grid(QWidget* parent, const QString& name);
// A label's text colour on a transparent background.
void setInk(QLabel* label, const QColor& ink);

// After a successful ADD or MDD of `sent` by an editor that edited `edited` (none: it added the
// device): the device takes the answer's id ("DA" "DI"; an answer without one leaves its own), and
// a device just added is one the gateway holds, not paired yet ("dev_mac" "0"). Returns the
// device the editor edits from then on, on every way back to it: an added device is not added
// twice.
PVSHDevice::Ptr savedDevice(const QVariantMap& message, const PVSHDevice::Ptr& sent,
                            const PVSHDevice::Ptr& edited);

// After a save whose answer did not come, once the room `roomId` was read again: the device the
// stored room holds as the save of `sent` left it (added: a device under the name sent; edited:
// `edited` under the name sent), with the gateway's id and MAC; none when it holds none.
PVSHDevice::Ptr storedAsSaved(const QString& roomId, const PVSHDevice::Ptr& sent,
                              const PVSHDevice::Ptr& edited);

} // namespace SmartHomeForm

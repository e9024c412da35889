/*
 * Builds the shared widgets of the editor forms and brings a saved device in line with the
 * gateway. The builders give each widget its parent and object name, and leave geometry and
 * signals to the page. After a save, savedDevice() applies the answer, while storedAsSaved()
 * searches the stored room when no answer came. Both write into the `sent` device and return that
 * same pointer, so whoever holds it sees the new id and MAC.
 */
#include "SmartHomeForm.h"

#include "SmartHomePageSupport.h"
#include "gateway/StoredRows.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/ScrollView.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SmartHomeForm {

void paintPageGrey(QWidget* page) {
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, QColor(244, 244, 244));
    page->setPalette(palette);
    page->setAutoFillBackground(true);
}

ScrollView* scrollForm(QWidget* page, const QString& name, QObject* tapWatcher) {
    auto* form = new ScrollView(page);
    form->setObjectName(name);
    // The filter sits on the content widget because endEditingOnTap() accepts an event only when
    // the watched object is that widget.
    form->contentView()->installEventFilter(tapWatcher);
    return form;
}

void endEditingOnTap(const QPointer<ScrollView>& form, const QObject* watched, const QEvent* event,
                     const QPointer<QLineEdit>& field) {
    // The event first: the form and the field are read only while they are whole.
    if (event->type() == QEvent::MouseButtonPress && form && watched == form->contentView() && field)
        field->clearFocus();
}

QLineEdit* nameField(QWidget* content, const QString& name, const QString& placeholder) {
    auto* field = new QLineEdit(content);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setStyleSheet(QStringLiteral("background-color: white; border: none; padding: 0 15px;"));
    return field;
}

QPushButton* saveButton(QWidget* content, const QString& name) {
    auto* button = new QPushButton(content);
    button->setObjectName(name);
    button->setStyleSheet(QStringLiteral(
        "color: white; background-color: rgb(240, 131, 51); border: none; border-radius: 4px;"));
    return button;
}

CollectionView* grid(QWidget* parent, const QString& name) {
    auto* layout = new CollectionViewFlowLayout;
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    auto* view = new CollectionView(layout, parent);
    view->setObjectName(name);
    return view;
}

void setInk(QLabel* label, const QColor& ink) {
    // name() gives the colour as "#rrggbb", so an alpha value in `ink` is dropped.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
}

PVSHDevice::Ptr savedDevice(const QVariantMap& message, const PVSHDevice::Ptr& sent,
                            const PVSHDevice::Ptr& edited) {
    const QString id =
        Foundation::textOf(message.value(QStringLiteral("DA")).toMap().value(QStringLiteral("DI")));
    if (!id.isEmpty()) sent->setDev_id(id);
    if (!edited) sent->setDev_mac(SmartHomePageSupport::kNotPairedMac);
    return sent;
}

PVSHDevice::Ptr storedAsSaved(const QString& roomId, const PVSHDevice::Ptr& sent,
                              const PVSHDevice::Ptr& edited) {
    if (!sent) return nullptr;
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getRoomEquipmentData(roomId)) {
        const PVSHDevice::Ptr stored = PVSHDevice::initWithDic(StoredRows::deviceDictionary(row));
        if (stored->dev_name() != sent->dev_name()) continue;
        // An edit must match in id as well as in name, so another device with the same name is
        // passed over. For an added device the first one with the name is taken, as there is no
        // edited id to compare.
        if (edited && stored->dev_id() != edited->dev_id()) continue;
        // `sent` is written only after a match, so it is unchanged when null is returned.
        sent->setDev_id(stored->dev_id());
        sent->setDev_mac(stored->dev_mac());
        return sent;
    }
    return nullptr;
}

} // namespace SmartHomeForm

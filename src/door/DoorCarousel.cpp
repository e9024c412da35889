/*
 * Adds to a paging carousel the filling of the current page's name and time labels from stored
 * door rows. Each layout of the carousel calls layOutExistingItem(), which reads the rows afresh,
 * so a changed store or door id shows after the next layout. The first visible page's index is
 * kept beside it for horizontal carousels.
 */
#include "DoorCarousel.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QLabel>

namespace {
const QRect kNameFrame(0, 90, 75, 15);
const QRect kNameFrameWithoutTime(0, 100, 75, 15);

// The rows the door mode reads: the selected village's doors, or those of the door met last over
// a door module's Wi-Fi.
QList<QVariantMap> doorRows() {
    const QString doorId = UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::DoorID);
    if (doorId == QLatin1String("-1"))
        return PVDoorShortKeyAPI::share()->getFirstPageClockMsg(
            UserInfoHelper::share()->getSelectVillageId());
    return PVDoorShortKeyAPI::share()->chickDoorMsg(doorId);
}
} // namespace

DoorCarousel::DoorCarousel(QWidget* parent)
    : Carousel(parent) {}

void DoorCarousel::reloadOpenDoorData() {
    layOutVisibleItems();
}

void DoorCarousel::firstVisibleItemFound(int index) {
    if (index >= 0 && orientation() == Orientation::Horizontal) m_chooseIndex = index;
}

void DoorCarousel::layOutExistingItem(int index, QWidget* view) {
    if (m_chooseOpenDoor != 1 || index != currentItemIndex()) return;
    auto* name = qobject_cast<QLabel*>(Tag::find(view, kNameLabelTag));
    auto* time = qobject_cast<QLabel*>(Tag::find(view, kTimeLabelTag));
    // Put back on every pass, because an earlier pass for a row without an opening time may have
    // moved the label down.
    if (name) name->setGeometry(kNameFrame);
    const QList<QVariantMap> rows = doorRows();
    // Fewer rows than pages: the labels keep their texts.
    if (index >= rows.size()) return;
    const QVariantMap& row = rows.at(index);
    if (name) {
        name->setTextFormat(Qt::PlainText); // a server's door name, never markup
        name->setText(Values::text(row, "devDes"));
    }
    const QString openTime = Values::text(row, "openTime");
    if (!openTime.isEmpty()) {
        // The page may lack either label, so both are tested before use.
        if (time) time->setText(openTime);
        return;
    }
    if (time) time->clear();
    if (name) name->setGeometry(kNameFrameWithoutTime);
}

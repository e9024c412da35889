/*
 * Gives the smart-home pages their common state and the helpers that turn stored rows and gateway
 * answers into what they show. The state sits in one SharedValues instance, and its accessors
 * return references, so a change made through one page is seen by the others. roomsFromStore() and
 * shortcutsFromStore() rename the store's lower-case columns to upper-case keys, the form in which
 * shortcutRecord() reads an entry. The remaining helpers deal with icons, sizes, the bar button
 * and the display of an answer.
 */
#include "SmartHomePageSupport.h"

#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeBottomBar.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/Bootstrap.h"

#include <QPushButton>

namespace SmartHomePageSupport {

namespace {
// These values outlive any single page, so a page finds what an earlier one left and has to reset
// what it does not want to inherit.
struct SharedValues {
    QVariantList sharedRoomArr;
    QVariantMap sharedSelectRoomMsg;
    QString roomListEditMode = QStringLiteral("1");
    int roomListMarkedCount = 0;
    QString lastValidNameText;
    QList<QVariantList> roomDeviceRowTable;
    QStringList groupOpenFlags;
    IndexPath openMoreRowPath;
};
SharedValues& values() {
    return *Singleton<SharedValues>::instance();
}
} // namespace

QVariantList& sharedRoomArr() {
    return values().sharedRoomArr;
}

QVariantMap& sharedSelectRoomMsg() {
    return values().sharedSelectRoomMsg;
}

QString& roomListEditMode() {
    return values().roomListEditMode;
}

int& roomListMarkedCount() {
    return values().roomListMarkedCount;
}

QString& lastValidNameText() {
    return values().lastValidNameText;
}

QList<QVariantList>& roomDeviceRowTable() {
    return values().roomDeviceRowTable;
}

QStringList& groupOpenFlags() {
    return values().groupOpenFlags;
}

IndexPath& openMoreRowPath() {
    return values().openMoreRowPath;
}

void slideBottomBar(ViewController* page, bool in) {
    SmartHomeBottomBar::slide(page, in);
}

PVSHRoom::List roomsFromStore() {
    QVariantList& shared = sharedRoomArr();
    // The shared list is emptied before it is refilled; otherwise each call would append the rooms
    // once more.
    shared = QVariantList();
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getSmartHomeRoomData())
        shared.append(QVariantMap{{QStringLiteral("RI"), row.value(QStringLiteral("ri"))},
                                  {QStringLiteral("RN"), row.value(QStringLiteral("rn"))},
                                  {QStringLiteral("RT"), row.value(QStringLiteral("rt"))},
                                  {QStringLiteral("II"), row.value(QStringLiteral("ii"))}});
    // The shared list keeps every stored row, while the result holds only those of type Room. An
    // index into one is therefore not an index into the other.
    PVSHRoom::List rooms;
    for (const QVariant& entry : std::as_const(shared)) {
        PVSHRoom::Ptr room = PVSHRoom::initWithDic(entry.toMap());
        if (room->class_type() == RoomType::Room) rooms.append(room);
    }
    return rooms;
}

QVariantList shortcutsFromStore() {
    QVariantList shortcuts;
    for (const QVariantMap& row : PVDoorShortKeyAPI::share()->getSmartHomeShortCutVidHid()) {
        QVariantMap entry;
        // The same two letters serve both sides: column "ct" becomes key "CT". A column absent
        // from the row still gets its key, with an invalid value.
        for (const char* key : {"ct", "di", "dn", "ds", "dt", "ii"})
            entry.insert(QString::fromLatin1(key).toUpper(), row.value(QLatin1String(key)));
        shortcuts.append(entry);
    }
    return shortcuts;
}

PVSHDevice::Ptr shortcutRecord(const QVariantMap& entry) {
    static const QStringList houseActions{ControlType::Arm, ControlType::Disarm, ControlType::AllOn,
                                          ControlType::AllOff};
    auto device = std::make_shared<PVSHDevice>();
    const QString ct = Values::text(entry, "CT");
    device->setDev_type(Values::text(entry, "DT"));
    device->setIcon_id(Values::text(entry, "II"));
    device->setDev_id(Values::text(entry, "DI"));
    device->setDev_name(Values::text(entry, "DN"));
    // The four house-wide actions are marked "2" so that they can be told from other shortcuts,
    // which get "0".
    device->setIsScene(houseActions.contains(ct) ? QStringLiteral("2") : QStringLiteral("0"));
    device->setShortCut(true);
    device->setContrl_type(ct);
    device->setDev_status(Values::text(entry, "DS"));
    // The two codes are joined as text and not added: "2" and "0" give "20", the form of the keys
    // in infraredPanel().
    device->setCodeType(ct + Values::text(entry, "DT"));
    return device;
}

std::optional<SceneName> infraredPanel(const QString& codeType) {
    static const QHash<QString, SceneName> panels{{"20", SharedScenes::kAirConditionPanel},
                                                  {"21", SharedScenes::kTvPanel},
                                                  {"22", SharedScenes::kSetTopBoxPanel},
                                                  {"23", SharedScenes::kInfraredPanel}};
    // The whole code has to match a key, so "2" or "201" finds no panel and the caller gets an
    // empty optional.
    const auto panel = panels.constFind(codeType);
    if (panel == panels.constEnd()) return std::nullopt;
    return *panel;
}

QString roomIconName(const QString& iconId) {
    const QString image = QStringLiteral("SH_Class_Room_%1").arg(iconId);
    // An id without a picture, an empty one included, falls back to picture 0, so a room is not
    // left with the name of an image that does not exist.
    return Image::exists(image) ? image : QStringLiteral("SH_Class_Room_0.png");
}

QSizeF iconGridItemSize(int item, qreal height, bool outerWider) {
    // Items 0, 3, 4 and 7 are the ends of two rows of four. On a screen 375 wide each item gets
    // (375 - 30) / 4 = 86.25 and an outer one 101.25, so a row of two outer and two inner items
    // fills exactly 375. Without the wider ends a row takes 345.
    const bool outer = outerWider && (item == 0 || item == 3 || item == 4 || item == 7);
    return QSizeF((Screen::width() - 30) / 4.0 + (outer ? 15 : 0), height);
}

void showCommandWait() {
    PVSHCommonMSg::showCommandWait();
}

QPushButton* setRightBarButton(ViewController* page, const QString& title, const QColor& border) {
    const QColor ink(48, 32, 28);
    auto* button = new QPushButton(title);
    button->setObjectName(QStringLiteral("rightBarButton"));
    button->resize(33, 24);
    QFont font = button->font();
    font.setPixelSize(13);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    // A default-built QColor is invalid, so a caller that passes one gets a border in the text's
    // own colour.
    Bootstrap::addDefaultStyleWithHighlighted(button, true, 2, border.isValid() ? border : ink);
    page->navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(button, page));
    return button;
}

AnswerText answerTextOf(const QVariantMap& message) {
    const QString text = message.value(QStringLiteral("TT")).toString();
    if (text.isEmpty()) return {};
    // Only "300" gives the error look. A text with any other "RS", or with none, is shown as a
    // success, so the look does not tell whether the command worked; isSuccess() decides that.
    const bool error = message.value(QStringLiteral("RS")).toString() == QLatin1String("300");
    return {error ? AnswerText::Look::Error : AnswerText::Look::Success, text};
}

void showAnswerText(const QVariantMap& message) {
    // A message without text still has an effect: it takes down the wait display and shows nothing
    // in its place.
    const AnswerText shown = answerTextOf(message);
    switch (shown.look) {
    case AnswerText::Look::None:
        ProgressHUD::dismiss(nullptr); // the command's wait, whichever page put it up
        break;
    case AnswerText::Look::Error:
        ProgressHUD::showError(shown.text, 1.0);
        break;
    case AnswerText::Look::Success:
        ProgressHUD::showSuccess(shown.text, 1.0);
        break;
    }
}

// Exactly these two codes count as success; an empty string, as from an answer without a code,
// does not.
bool isSuccess(const QString& rs) {
    return rs == QLatin1String("200") || rs == QLatin1String("201");
}

} // namespace SmartHomePageSupport

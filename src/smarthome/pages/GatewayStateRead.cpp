/*
 * Sends one list command to the gateway and turns whatever follows into a single yes or no for the
 * caller. The static starters create the object as a child of the page and call send, which
 * listens on both gateway channels and remembers the codec's wait number. A message that belongs
 * to this wait goes to answered, which fills the store; a lost wait or the cancel goes straight to
 * end. The object is on the heap and deletes itself in end, so callers keep no pointer to it.
 */
#include "GatewayStateRead.h"

#include "SmartHomePageSupport.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "store/PVDoorShortKeyAPI.h"

#include <QPointer>
#include <utility>

namespace {
const QString kRooms = QStringLiteral("CNT");
const QString kRoomDevices = QStringLiteral("LCD");
const QString kUnchanged = QStringLiteral("600");
} // namespace

void GatewayStateRead::rooms(QObject* page, Done done) {
    (new GatewayStateRead(page, kRooms, QString(), std::move(done)))->send();
}

void GatewayStateRead::roomDevices(QObject* page, const QString& roomId, Done done) {
    (new GatewayStateRead(page, kRoomDevices, roomId, std::move(done)))->send();
}

void GatewayStateRead::scenes(QObject* page, Done done) {
    (new GatewayStateRead(page, kRoomDevices, RoomType::SceneRoom, std::move(done)))->send();
}

void GatewayStateRead::storeScenes(const QVariantMap& da) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->saveSmartHomeAllSceneData(Values::list(da, "SL"), Values::list(da, "AL"), Values::list(da, "TL"),
                                     da.value(QStringLiteral("UF")));
    store->updateRoomDataUpdataFlag(RoomType::SceneRoom, da.value(QStringLiteral("UF")));
}

void GatewayStateRead::ofDevice(QObject* page, const PVSHDevice::Ptr& device, Done done) {
    // A null device counts as one without a room, so it leads to the house's rooms as well.
    const QString roomId = device ? device->class_id() : QString();
    if (roomId.isEmpty())
        rooms(page, std::move(done));
    else
        roomDevices(page, roomId, std::move(done));
}

GatewayStateRead::GatewayStateRead(QObject* page, QString type, QString roomId, Done done)
    : QObject(page)
    , m_type(std::move(type))
    , m_roomId(std::move(roomId))
    , m_done(std::move(done)) {}

void GatewayStateRead::send() {
    // The cancel callback may outlive this object, which goes with its page, hence the guarded
    // pointer.
    const QPointer<GatewayStateRead> self(this);
    PVSHCommonMSg::showCommandWait([self] {
        // The person's 取消: the state stays unknown, and nothing is told.
        if (self) self->end(false);
    });
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    const auto heard = [this](const Notification& notification) {
        const QString type = Foundation::textOf(notification.userInfo.value(QStringLiteral("MT")));
        // The type alone is not enough: an answer of the same type under another wait must not be
        // taken for this read's.
        if (type == m_type && PVSHCommonMSg::share()->currentWait() == m_wait)
            answered(notification.userInfo);
        else if (PVSHCommonMSg::endsWait(notification, m_wait) ||
                 PVSHCommonMSg::share()->currentWait() != m_wait)
            // No answer in time; or a later command took the codec's one wait over, and this
            // read's answer is no longer heard.
            end(false);
    };
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kLocal, heard);
    center->addObserver(this, PVSHCommonMSg::kMQTT, heard);
    if (m_type == kRooms)
        codec->getSmartHomeFirstPageData(QString(), QString());
    else
        codec->getRoomDveListWithRoomId(m_roomId);
    // Taken only after the command has been issued, so that it is the wait in force from then on;
    // heard compares later messages with it.
    m_wait = codec->currentWait();
}

void GatewayStateRead::answered(const QVariantMap& message) {
    const QString rs = Values::text(message, "RS");
    // Tested before the refusals, because "600" ends as read although it brings nothing to store.
    if (rs == kUnchanged) {
        end(true);
        return;
    }
    if (!SmartHomePageSupport::isSuccess(rs)) {
        end(false);
        return;
    }
    // The store is filled before end(true), so the callback can already load the new lists from
    // it.
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    if (m_type == kRooms) {
        store->SaveOrUpdateSmartHomeRoomData(Values::list(da, "CR"), da.value(QStringLiteral("UF")));
        store->SaveSmartHomeShortCut(Values::list(da, "CD"));
    } else if (m_roomId == RoomType::SceneRoom) {
        storeScenes(da);
    } else {
        store->saveRoomEquipmentData(Values::list(da, "DL"), m_roomId);
        store->updateRoomDataUpdataFlag(m_roomId, da.value(QStringLiteral("UF")));
    }
    end(true);
}

void GatewayStateRead::end(bool read) {
    // The emptied m_done marks the read as ended, so a second call, such as a cancel after the
    // answer, returns at once. Deletion is deferred because end can run inside this object's own
    // observer. The callback is a local and runs last, when no member is needed any more.
    Done done = std::exchange(m_done, {});
    if (!done) return;
    NotificationCenter::defaultCenter()->removeObserver(this);
    deleteLater();
    done(read);
}

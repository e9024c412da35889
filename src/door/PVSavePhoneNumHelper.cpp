/*
 * Collects door phone numbers per village and writes them into one contact entry, hopping between
 * threads on the way. Requests start on the main thread, each good reply becomes a job on the
 * write queue, and the job reports back on the main thread. Within a job, savePhoneNumWihtArry
 * stores the rows in m_doorArry before updateContact or createContact reads them through
 * countingRows, so those two depend on that earlier call.
 */
#include "PVSavePhoneNumHelper.h"

#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/services/ContactStore.h"
#include "shell/LSRequestObj.h"
#include "store/UserInfoHelper.h"

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>
#include <QThread>

namespace {
const QString kDes = QStringLiteral("des");
const QString kPhone = QStringLiteral("phone");
const QString kVid = QStringLiteral("vid");

// False while no application object exists, since there is then no main thread to compare with.
bool onMainThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

PVSavePhoneNumHelper* PVSavePhoneNumHelper::share() {
    // The home tab's pass may reach the helper first from a background queue.
    static QMutex creation;
    // Held across the whole lookup, so two threads making the first call cannot run the creation
    // at the same time.
    const QMutexLocker lock(&creation);
    return Singleton<PVSavePhoneNumHelper>::instance();
}

PVSavePhoneNumHelper::PVSavePhoneNumHelper()
    : m_queue(std::make_unique<SerialQueue>(kQueueLabel)) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset m_doorArry
// would be gone while a queued job could still use it.
PVSavePhoneNumHelper::~PVSavePhoneNumHelper() {
    // The queued writes use this object: let them finish while it is still whole.
    m_queue.reset();
}

void PVSavePhoneNumHelper::saveAllPhoneNum() {
    if (!onMainThread()) {
        // The requests and their answers belong to the main thread.
        const QPointer<PVSavePhoneNumHelper> self(this);
        // The weak pointer covers a helper destroyed before the main thread gets to this call.
        MainQueue::async([self] {
            if (self) self->saveAllPhoneNum();
        });
        return;
    }
    UserInfoHelper* user = UserInfoHelper::share();
    const QVariantList houses = user->getBindInfo();
    if (houses.isEmpty()) return;
    const QStringList villages = getBindVillageArryWithHouses(houses);
    const QString userId = user->getUserId();
    // With a single village the list is fetched and written a second time.
    const bool fetchAgain = villages.size() == 1;
    // Houses with vid 7, 7 and 9 give two villages, each requested once; houses with 7 and 7 give
    // one village, requested with fetchAgain set.
    for (const QString& villageId : villages)
        requestDoors(userId, villageId, fetchAgain);
}

void PVSavePhoneNumHelper::requestDoors(const QString& userId, const QString& villageId, bool fetchAgain) {
    const QPointer<PVSavePhoneNumHelper> self(this);
    // The pass is no page's: it shows nothing, and its reads (the second one after a write) come
    // whichever page is in front by then.
    const ReplyAsker::NoPage noPage;
    UserAPI::getVillageDeviceWithUserId(
        userId, villageId,
        [self, userId, villageId, fetchAgain](const QVariant& reply, const HttpError& error) {
            // A reply dropped here queues no job, so it brings neither a second fetch nor
            // writeEnded.
            if (!self || error.isError() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
            const QVariantList rows = Values::list(reply.toMap(), ReplyEnvelope::Result);
            PVSavePhoneNumHelper* helper = self.data();
            // The queue is the helper's and is drained before the helper goes: the job may use it.
            helper->m_queue->async([helper, rows, userId, villageId, fetchAgain] {
                // The sleep holds up the serial queue, so delays add up: three replies arriving
                // together are written about 2, 4 and 6 s later at the normal timer rate.
                QThread::msleep(ulong(Timer::milliseconds(kWriteDelaySeconds)));
                helper->savePhoneNumWihtArry(rows);
                const QPointer<PVSavePhoneNumHelper> back(helper);
                MainQueue::async([back, userId, villageId, fetchAgain] {
                    if (!back) return;
                    // Passing false ends the chain after the second fetch. If both replies are
                    // good, writeEnded comes twice for that village.
                    if (fetchAgain) back->requestDoors(userId, villageId, false);
                    Q_EMIT back->writeEnded();
                });
            });
        });
}

QStringList PVSavePhoneNumHelper::getBindVillageArryWithHouses(const QVariantList& houses) {
    QStringList villages;
    for (const QVariant& house : houses) {
        const QVariant vid = house.toMap().value(kVid);
        if (Foundation::isNil(vid)) continue;
        // Duplicates are judged on the text form, the same form the request sends.
        const QString text = Foundation::describe(vid);
        if (!villages.contains(text)) villages.append(text);
    }
    return villages;
}

void PVSavePhoneNumHelper::savePhoneNumWihtArry(const QVariantList& rows) {
    // The empty test must come first, because first() needs at least one row. Only the first row
    // decides here; later rows without a phone are skipped one by one in countingRows.
    if (rows.isEmpty() || Foundation::isNil(rows.first().toMap().value(kPhone))) return;
    m_doorArry = rows;
    // Only these two statuses stop the write; any other goes on to the store.
    const ContactStore::AuthorizationStatus status = ContactStore::authorizationStatus();
    if (status == ContactStore::AuthorizationStatus::Denied ||
        status == ContactStore::AuthorizationStatus::Restricted)
        return;
    saveWithNewMethod();
}

void PVSavePhoneNumHelper::saveWithNewMethod() {
    // updateContact returns true once it has found an entry, even if saving it fails, so a failed
    // update is not followed by a second entry.
    if (!updateContact()) createContact();
}

// Repeated rows are kept here; the callers drop duplicates as they append.
QList<Contact::PhoneNumber> PVSavePhoneNumHelper::countingRows() const {
    QList<Contact::PhoneNumber> numbers;
    for (const QVariant& row : m_doorArry) {
        const QVariantMap door = row.toMap();
        const QVariant des = door.value(kDes);
        const QVariant phone = door.value(kPhone);
        if (Foundation::isNil(des) || Foundation::isNil(phone)) continue;
        numbers.append({Foundation::describe(des), Foundation::describe(phone)});
    }
    return numbers;
}

bool PVSavePhoneNumHelper::updateContact() {
    ContactStore* store = ContactStore::shared();
    QString error;
    const QList<Contact> matches = store->contactsMatchingName(kContactName, &error);
    if (!error.isEmpty()) Log::write(error);
    if (matches.isEmpty()) return false;

    // Only the first match is changed. This is a local copy, so nothing reaches the store before
    // the save request runs.
    Contact entry = matches.first();
    entry.imageData = headImageData();
    // Numbers already there stay as they are; a door is added once, even when the list names it
    // twice.
    for (const Contact::PhoneNumber& door : countingRows())
        if (!arryContainsObject(door.label, door.number, entry.phoneNumbers)) entry.phoneNumbers.append(door);
    ContactSaveRequest request;
    request.updateContact(entry);
    store->executeSaveRequest(request);
    return true;
}

// Sets no picture. A later updateContact adds it, which for a single village can be the second
// write of the same pass.
void PVSavePhoneNumHelper::createContact() {
    Contact entry;
    entry.givenName = kContactName;
    // Each door is checked against the list built so far: "Gate"/101, "Gate"/101 and "Gate"/102
    // leave two numbers.
    for (const Contact::PhoneNumber& door : countingRows())
        if (!arryContainsObject(door.label, door.number, entry.phoneNumbers)) entry.phoneNumbers.append(door);
    // Added even when no row counted, so a new entry holds at least this number.
    entry.phoneNumbers.append({kHotlineLabel, hotlineNumber()});
    ContactSaveRequest request;
    request.addContact(entry);
    QString error;
    if (!ContactStore::shared()->executeSaveRequest(request, &error)) Log::write(error);
}

bool PVSavePhoneNumHelper::arryContainsObject(const QString& label, const QString& phoneNum,
                                              const QList<Contact::PhoneNumber>& arry) {
    // Both parts must match: a known number under a changed door name counts as new and is added
    // beside the old one.
    return arry.contains(Contact::PhoneNumber{label, phoneNum});
}

QString PVSavePhoneNumHelper::hotlineNumber() {
    return QString::fromLatin1(LSRequestObj::kServiceNumber);
}

QByteArray PVSavePhoneNumHelper::headImageData() {
    // Drawn into a QImage, which, unlike a pixmap, may be made on the write queue's thread.
    static const QByteArray data = [] {
        QSvgRenderer renderer(kHeadImageResource);
        if (!renderer.isValid()) return QByteArray();
        // Twice the drawing's default size in each direction, so 100 by 80 becomes 200 by 160
        // pixels.
        QImage image(renderer.defaultSize() * 2, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, which would show wherever the drawing paints nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        return ImageData::pngData(image);
    }();
    return data;
}

void PVSavePhoneNumHelper::waitForQueuedWrites() {
    // The empty job runs after all earlier ones, so this blocks through their delays too. Their
    // follow-ups on the main thread may still be pending.
    m_queue->sync([] {});
}

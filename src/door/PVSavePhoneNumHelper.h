#pragma once

#include "platform/services/Contact.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class SerialQueue;

// Puts the intercom numbers of the estate's doors into the phone's contacts, so that a visitor
// calling from a gate shows up by name: one entry, "栎邻居", holding one number per door of every
// village where the user has a bound house (labelled with the door's name) and the operator's
// customer-service hotline. It runs after every login and shows nothing to the user.
//
// A pass (saveAllPhoneNum) asks the base server for the doors of each bound village ("user/village/
// devs", no busy indicator); each answer with code 200 is written 2 s later (counted on the timer
// rate). A user with a single village gets its list fetched and written a second time after the
// first write. Errors, other codes, empty lists and a refused contacts permission end a village's
// pass silently.
//
// Writes: an existing entry keeps every number it has; a door's (label, number) pair that it does
// not hold yet is added, and the entry gets the app's head picture. Without an entry a new one is
// made with the doors and then the hotline. Every write of every pass runs on one serial queue of
// the helper, so that two passes that overlap (a login while the home tab's pass runs) cannot both
// find no entry and make two. The main thread never waits for the contacts.
class PVSavePhoneNumHelper final : public QObject {
    Q_OBJECT
public:
    static inline const QString kContactName = QStringLiteral("栎邻居");
    static inline const QString kHotlineLabel = QStringLiteral("栎邻居客服热线");
    static inline const QString kQueueLabel = QStringLiteral("com.pelvarn.tavimo.phoneDispatchQueue");
    // The entry's picture: our drawing of the app's head image, stored as PNG data.
    static inline const QString kHeadImageResource = QStringLiteral(":/images/tavimoHead.svg");
    static constexpr double kWriteDelaySeconds = 2.0;

    static PVSavePhoneNumHelper* share();
    PVSavePhoneNumHelper();
    ~PVSavePhoneNumHelper() override; // waits for the writes already queued

    // Starts a pass for every bound village and returns at once. May be called from any thread;
    // the requests are made on the main thread.
    void saveAllPhoneNum();

    // The distinct "vid" values (as text) of the houses, in the order of their first appearance;
    // houses without one are left out.
    static QStringList getBindVillageArryWithHouses(const QVariantList& houses);

    // Writes one village's door rows into the entry, on the calling thread (the helper calls it on
    // its queue). Nothing is written for an empty list, a list whose first row has no "phone", or
    // while the contacts permission is refused. Only rows with both "des" and "phone" count.
    void savePhoneNumWihtArry(const QVariantList& rows);
    void saveWithNewMethod();
    // Adds the door numbers the entry lacks; false when there is no entry.
    bool updateContact();
    void createContact();
    // Whether one of the numbers has that label and that number.
    static bool arryContainsObject(const QString& label, const QString& phoneNum,
                                   const QList<Contact::PhoneNumber>& arry);

    // The operator's customer-service number.
    static QString hotlineNumber();
    // The entry's picture as PNG data (made once; safe on any thread).
    static QByteArray headImageData();

    // For tests: runs after everything queued on the write queue so far.
    void waitForQueuedWrites();

Q_SIGNALS:
    // On the main thread, after each queued write of a pass has run (also one that wrote nothing).
    void writeEnded();

private:
    void requestDoors(const QString& userId, const QString& villageId, bool fetchAgain);
    QList<Contact::PhoneNumber> countingRows() const;

    std::unique_ptr<SerialQueue> m_queue;
    // The door rows of the write in progress; touched on the write queue only.
    QVariantList m_doorArry;
};

/*
 * Writes small files into the test data folder, asks SystemSounds for ids for them, then plays
 * valid and invalid ids and reads back the recorded plays. The id made in the first half is the
 * one played in the second, so the order of the steps matters.
 */
#include "platform/services/SystemSounds.h"
#include "platform/app/Bundle.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTest>

// A short sound file is registered once and played; the vibration plays as a sound of its own. Nothing is
// heard: plays are recorded.
class SystemSoundsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void soundsAndVibration() {
        const QString path = TestSupport::dataRoot() + "/beep.mp3";
        QFile sound(path);
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.write(QByteArray::fromHex("FFFB90C4"));
        // Closing flushes the bytes to disk, so the file is no longer empty when its path is
        // registered.
        sound.close();
        QVERIFY(Bundle::mainBundle()->pathForResource("no such sound", "mp3").isEmpty());

        SystemSounds* sounds = SystemSounds::shared();
        const SystemSounds::SystemSoundID id = sounds->createSystemSoundID(path);
        QVERIFY(id != 0 && id != SystemSounds::kVibrate);
        QCOMPARE(sounds->createSystemSoundID(path), id);

        const QString empty = TestSupport::dataRoot() + "/empty.mp3";
        QFile file(empty);
        // Opening for writing creates the file, and closing it at once leaves it with no bytes. An
        // empty file gets id 0, the same answer as a missing one.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(sounds->createSystemSoundID(empty), SystemSounds::SystemSoundID(0));
        QCOMPARE(sounds->createSystemSoundID(TestSupport::dataRoot() + "/none.mp3"),
                 SystemSounds::SystemSoundID(0));

        sounds->playSystemSound(id);
        sounds->playSystemSound(0);      // no sound
        sounds->playSystemSound(id + 7); // never made
        sounds->playSystemSound(SystemSounds::kVibrate);
        // Four calls leave two records: the beep and the vibration. Ids 0 and id + 7 leave none.
        QCOMPARE(sounds->plays().size(), 2);
        QCOMPARE(sounds->plays().first().path, path);
        QCOMPARE(sounds->plays().last().id, SystemSounds::kVibrate);
        QCOMPARE(sounds->vibrations(), 1);
    }
};

NW_TEST(SystemSoundsTest)
#include "SystemSoundsTest.moc"

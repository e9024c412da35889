#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

// The phone's system sounds: a short sound file of the app is registered once and gets an id
// (createSystemSoundID), which plays it at once without waiting (playSystemSound); the id
// kVibrate makes the phone vibrate. There is no sound output here: every play is recorded (and
// logged) for tests and the sandbox to read.
class SystemSounds final : public QObject {
    Q_OBJECT
public:
    using SystemSoundID = quint32;
    // The phone's vibration, played like a sound.
    static constexpr SystemSoundID kVibrate = 4095;

    // One play: the id and the file it was made from ("" for the vibration or an unknown id).
    struct Play {
        SystemSoundID id = 0;
        QString path;
    };

    static SystemSounds* shared();

    // An id for the sound file at `path` (a file path or a ":/" resource); the same file gets the
    // same id. 0 (no sound) when the file cannot be read or is empty.
    SystemSoundID createSystemSoundID(const QString& path);
    // Plays the sound of `id`, or vibrates for kVibrate; an id that was never made (0 among them)
    // plays nothing.
    void playSystemSound(SystemSoundID id);

    QList<Play> plays() const { return m_plays; }
    int vibrations() const;

Q_SIGNALS:
    void played(SystemSounds::SystemSoundID id);

private:
    QMap<SystemSoundID, QString> m_files;
    QList<Play> m_plays;
};

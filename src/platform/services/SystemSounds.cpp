/*
 * Maps sound files to ids and records each accepted play instead of making a sound. An id made by
 * createSystemSoundID() is what playSystemSound() looks up, and vibrations() counts from the
 * recorded plays.
 */
#include "SystemSounds.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

#include <QFile>
#include <QFileInfo>

namespace {
// Ids of made sounds start past the system's own (the vibration among them).
constexpr SystemSounds::SystemSoundID kFirstSoundID = 4096;
} // namespace

SystemSounds* SystemSounds::shared() {
    return Singleton<SystemSounds>::instance();
}

SystemSounds::SystemSoundID SystemSounds::createSystemSoundID(const QString& path) {
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (it.value() == path) return it.key();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() == 0) {
        Log::write(QStringLiteral("system sound: no sound file at \"%1\"").arg(path));
        return 0;
    }
    // Entries are never removed, so the map's size gives the next free id: 4096 for the first
    // file, 4097 for the second.
    const SystemSoundID id = kFirstSoundID + SystemSoundID(m_files.size());
    m_files.insert(id, path);
    return id;
}

void SystemSounds::playSystemSound(SystemSoundID id) {
    if (id != kVibrate && !m_files.contains(id)) return;
    // kVibrate has no entry in the map, so its path comes out empty.
    const QString path = m_files.value(id);
    Log::write(id == kVibrate ? QStringLiteral("system sound: vibrate")
                              : QStringLiteral("system sound: plays %1").arg(QFileInfo(path).fileName()));
    // Recorded before the signal, so a slot of played() already finds this play in plays().
    m_plays.append({id, path});
    Q_EMIT played(id);
}

int SystemSounds::vibrations() const {
    int count = 0;
    for (const Play& play : m_plays)
        if (play.id == kVibrate) ++count;
    return count;
}

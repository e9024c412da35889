#include "StoredFile.h"

#include "Log.h"

#include <QSaveFile>

const QLoggingCategory& Log::store() {
    static const QLoggingCategory category("nestwick.store");
    return category;
}

namespace {
bool notWritten(QSaveFile& file, const QString& reason) {
    // The new file goes; the old one was never touched.
    if (file.isOpen()) file.cancelWriting();
    Log::write(Log::store(), QStringLiteral("stored file %1 not written: %2; the previous file stays")
                                 .arg(file.fileName(), reason));
    return false;
}
} // namespace

bool StoredFile::write(const QString& path, QByteArrayView bytes,
                       std::optional<QFileDevice::Permissions> permissions) {
    QSaveFile file(path);
    // Unbuffered: each write reaches the system at once and tells how much of it was taken, so a
    // short write shows here and not in a flush that no one checks.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return notWritten(file, QStringLiteral("it cannot be made: ") + file.errorString());
    // Set on the new file before anything is written to it: the file the commit puts in place never
    // had other rights.
    if (permissions && !file.setPermissions(*permissions))
        return notWritten(file, QStringLiteral("its permissions cannot be set: ") + file.errorString());
    // The system may take part of a write; the rest is written again until it is all in, or the
    // system says why not (no space left, the file too large).
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 taken = file.write(bytes.data() + written, bytes.size() - written);
        if (taken <= 0) break;
        written += taken;
    }
    if (written < bytes.size())
        return notWritten(file, QStringLiteral("%1 of %2 bytes written: %3")
                                    .arg(written)
                                    .arg(bytes.size())
                                    .arg(file.errorString()));
    if (!file.commit()) return notWritten(file, QStringLiteral("it cannot be saved: ") + file.errorString());
    return true;
}

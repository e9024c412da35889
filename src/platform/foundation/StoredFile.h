#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <optional>

class QLoggingCategory;

namespace Log {
// The area of stored files and the object store ("nestwick.store").
const QLoggingCategory& store();
} // namespace Log

// The one way the app writes a file it keeps: whole or not at all. The bytes go to a new file
// beside the old one (QSaveFile), every byte is checked to have reached it, and only then does the
// new file take the old one's place. A write the system takes only in part (a full disk, a file
// size limit), a file that cannot be made or a replacement that fails leaves the previous file as
// it was, and the log says which file and why ("stored file PATH not written: REASON; the previous
// file stays").
namespace StoredFile {

// Replaces the file at `path` (in a folder that exists) with `bytes`; false when it could not.
// With `permissions` the new file has exactly those from its first byte, whatever the umask;
// without, a new file gets the umask's and a replaced one keeps its own. Safe on any thread.
bool write(const QString& path, QByteArrayView bytes,
           std::optional<QFileDevice::Permissions> permissions = std::nullopt);

} // namespace StoredFile

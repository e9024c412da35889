/*
 * Saves images as PNG files on a background queue, with at most one pending save per path. The
 * dictionary, guarded by m_lock, holds the paths in progress; a finished write removes its path
 * and then reports its result on the main queue.
 */
#include "EIOperationManager.h"

#include "platform/foundation/ImageData.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Timer.h"

namespace {
bool writeFile(const QByteArray& data, const QString& path) {
    // Empty data creates no file, and the save reports false.
    if (data.isEmpty()) return false;
    return StoredFile::write(path, data);
}
} // namespace

EIOperationManager* EIOperationManager::defaultManager() {
    return Singleton<EIOperationManager>::instance();
}

EIOperationManager::~EIOperationManager() {
    // Queued operations use this object's lock and dictionary, so they must end before the members
    // go.
    m_storageQueue.waitUntilAllOperationsAreFinished();
}

void EIOperationManager::saveImage(const QImage& image, const QString& toPath, Completion withBlock) {
    std::unique_lock lock(m_lock);
    if (m_storageOperationDictionary.contains(toPath)) {
        // Unlocked first, so that the callback does not run under the lock. It runs on the
        // caller's thread.
        lock.unlock();
        if (withBlock) withBlock(false);
        return;
    }
    auto operation = std::make_shared<Operation>([this, image, toPath, withBlock](const Operation& self) {
        const QByteArray data = ImageData::pngData(image);
        bool written = false;
        if (!self.isCancelled()) written = writeFile(data, toPath);
        if (self.isCancelled()) {
            if (withBlock) withBlock(false);
            return;
        }
        {
            std::lock_guard finished(m_lock);
            m_storageOperationDictionary.remove(toPath);
        }
        if (withBlock) MainQueue::async([withBlock, written] { withBlock(written); });
    });
    // Entered before the operation is queued; otherwise a quick save could remove its path before
    // it was added, and the leftover entry would refuse later saves there.
    m_storageOperationDictionary.insert(toPath, operation);
    lock.unlock();
    m_storageQueue.addOperation(operation);
}

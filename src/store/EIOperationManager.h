#pragma once

#include "platform/foundation/OperationQueue.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <mutex>

// Writes images to files as PNG in the background, one pending write per path. The callback
// gets the write's result on the main thread: true when the file was written, false when it
// could not be (a folder that is missing or not writable, an image that does not encode). A
// second write for a path whose write is still pending is refused at once, on the calling
// thread, with false.
class EIOperationManager final {
public:
    using Completion = std::function<void(bool written)>;

    static EIOperationManager* defaultManager();
    EIOperationManager() = default;
    ~EIOperationManager();

    void saveImage(const QImage& image, const QString& toPath, Completion withBlock);

    // Tests: waits for the writes started so far.
    void waitUntilWritten() { m_storageQueue.waitUntilAllOperationsAreFinished(); }

private:
    OperationQueue m_storageQueue;
    // The pending write of each path; the calling thread and the finishing writes share it.
    std::mutex m_lock;
    QHash<QString, std::shared_ptr<Operation>> m_storageOperationDictionary;
};

/*
 * Hands operations to a private thread pool and keeps weak references to them, so that one call
 * can cancel those still pending. The pool's closure holds a strong reference, which keeps an
 * operation alive until it has run. A mutex guards the list, and destruction blocks until the pool
 * is done.
 */
#include "OperationQueue.h"

#include <QThreadPool>
#include <algorithm>
#include <mutex>
#include <vector>

// The operations queued and not finished, for cancelAllOperations().
struct OperationList {
    std::mutex mutex;
    std::vector<std::weak_ptr<Operation>> operations;
};

void Operation::run() {
    if (!m_cancelled && m_block) m_block(*this);
    // Set for a skipped operation as well, so the sweep in addOperation() can drop it.
    m_finished = true;
}

OperationQueue::OperationQueue()
    : m_pool(new QThreadPool)
    , m_operations(std::make_shared<OperationList>()) {}

OperationQueue::~OperationQueue() {
    m_pool->waitForDone();
    delete m_pool;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation) return;
    {
        std::lock_guard lock(m_operations->mutex);
        // Sweeping on each add keeps finished operations from piling up in the list.
        std::erase_if(m_operations->operations, [](const std::weak_ptr<Operation>& o) {
            const auto held = o.lock();
            return !held || held->isFinished();
        });
        m_operations->operations.push_back(operation);
    }
    m_pool->start([operation] { operation->run(); });
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(m_operations->mutex);
    for (const std::weak_ptr<Operation>& o : m_operations->operations)
        if (const auto held = o.lock()) held->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    m_pool->waitForDone();
}

#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThreadPool;
struct OperationList;

// One piece of background work for an OperationQueue. Cancelling only sets a flag: an operation
// not started yet is then skipped, and a running one looks at isCancelled() between its steps.
class Operation final {
public:
    using Block = std::function<void(const Operation& operation)>;

    explicit Operation(Block block)
        : m_block(std::move(block)) {}

    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }

private:
    friend class OperationQueue;
    void run();

    Block m_block;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
};

// The phone's operation queue: operations run on threads of the queue's own, as many at once as
// the machine has cores (the platform's default concurrency). The queue waits for its running
// operations when it is destroyed.
class OperationQueue final {
public:
    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void addOperation(std::shared_ptr<Operation> operation);
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();

private:
    QThreadPool* m_pool;
    std::shared_ptr<OperationList> m_operations;
};

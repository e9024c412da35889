#pragma once

#include <QObject>

// Something under way that a person may stop while a wait shows for it: a request (HttpTask).
// cancel() ends it as cancelled; whoever waits for its end still hears it, as a cancellation. It
// goes when it has ended: hold it through a QPointer.
class Cancellable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Ends it as cancelled while it runs; nothing once it has ended.
    virtual void cancel() = 0;
};

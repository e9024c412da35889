#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

// A handler that a service keeps for the app (the delegate's callbacks), optionally bound to a
// context object: once the context is destroyed the handler is gone, as a Qt connection with a
// context would be. A handler set without context lives until it is replaced.
template <class Signature> class BoundHandler;

template <class R, class... Args> class BoundHandler<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    BoundHandler() = default;
    BoundHandler(QObject* context, Function function)
        : m_context(context)
        , m_bound(context != nullptr)
        , m_function(std::move(function)) {}

    bool isSet() const { return m_function && (!m_bound || m_context); }
    // A copy of the function (empty when not set), safe to call while the handler is replaced.
    Function function() const { return isSet() ? m_function : Function(); }

private:
    QPointer<QObject> m_context;
    bool m_bound = false;
    Function m_function;
};

#pragma once

#include <QObject>
#include <QPointer>

// Whether the object an event filter was called for is the one `object` points to, and still
// whole. A widget still gets events while it is being destroyed (a focus out, a hide), when it is
// no longer of its own class: taking it for its class then (a QPointer<T> read as a T*, a call of
// one of its functions) is undefined behaviour, so such events are not the object's.
template <class T> bool isWatched(const QObject* watched, const QPointer<T>& object) {
    return qobject_cast<const T*>(watched) && watched == object.data();
}

template <class T> bool isWatched(const QObject* watched, const T* object) {
    return qobject_cast<const T*>(watched) && watched == object;
}

#pragma once

#include <QObject>
#include <QPointer>

// A non-owning pointer to a data source or delegate interface, as the phone's weak delegate
// references: when the object behind the interface is also a QObject, the pointer reads as null
// once that object is destroyed. (A plain object must outlive the view or be unset first.)
template <class T> class InterfacePointer {
public:
    InterfacePointer() = default;

    InterfacePointer& operator=(T* pointer) {
        m_pointer = pointer;
        m_object = pointer ? dynamic_cast<QObject*>(pointer) : nullptr;
        m_isObject = !m_object.isNull();
        return *this;
    }

    T* get() const { return (m_isObject && m_object.isNull()) ? nullptr : m_pointer; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_pointer = nullptr;
    QPointer<QObject> m_object;
    bool m_isObject = false;
};

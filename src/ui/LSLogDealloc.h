#pragma once

class QObject;

class LSLogDealloc final {
public:
    // Attaches one LogDealloc marker to the object (once: later calls add none), with the object's
    // class name as its message; the marker goes away with the object.
    static void logOnDealloc(QObject* object);
};

/*
 * Hangs a marker on an object as a direct child; a marker deeper down does not count.
 */
#include "LSLogDealloc.h"

#include "LogDealloc.h"

void LSLogDealloc::logOnDealloc(QObject* object) {
    if (object->findChild<LogDealloc*>(QString(), Qt::FindDirectChildrenOnly)) return;
    auto* marker = new LogDealloc(object);
    marker->setMessage(QString::fromLatin1(object->metaObject()->className()));
}

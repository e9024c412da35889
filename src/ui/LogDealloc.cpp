/*
 * Hands the parent to QObject, which deletes the marker along with it.
 */
#include "LogDealloc.h"

LogDealloc::LogDealloc(QObject* parent)
    : QObject(parent) {}

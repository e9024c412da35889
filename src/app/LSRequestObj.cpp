/*
 * Gives callers the one shared object, through the Singleton template.
 */
#include "LSRequestObj.h"

#include "platform/Singleton.h"

LSRequestObj* LSRequestObj::defaultHelper() {
    return Singleton<LSRequestObj>::instance();
}

#pragma once

#include <QVariantMap>

// The smart-home rows of the object store turned back into the gateway's objects that the
// records are made from.
namespace StoredRows {

// A stored device row (ct, di, dn, ds, dt, ii, mc, other01-03, ri, ht) as the gateway object
// PVSHDevice::initWithDic reads ("CT", "DI", ... "O1"-"O3", "RI", "ht"); an attribute without a
// value gives no key.
QVariantMap deviceDictionary(const QVariantMap& row);

} // namespace StoredRows

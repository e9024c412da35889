#pragma once

#include <QVariantMap>

class QLineEdit;

// What the pop-up list of structure entries tells the page that opened it.
class PVBindHouseChooseDelegate {
public:
    virtual ~PVBindHouseChooseDelegate() = default;
    // The entry chosen for the level of `textField`.
    virtual void getSelectValue(QLineEdit* textField, const QVariantMap& value) = 0;
};

#pragma once

#include <QString>

class tellObject final {
public:
    // Hands "tel:<number>" to the phone's dialer.
    static void tellActionWithPhoneNum(const QString& phoneNum);
};

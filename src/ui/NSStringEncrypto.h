#pragma once

#include <QString>

// Text checks and codings used by the address editor, the image loader and the password forms.
class NSStringEncrypto final {
public:
    // The same rule as PVValidatieTool::isPhone.
    static bool isPhone(const QString& phone);
    // A landline number (optional area code "0" + 2 or 3 digits, a local number of 7 or 8 digits
    // beginning 2-9, repeatable, an optional "-" extension of 1 to 4 digits) or a mobile number
    // with the prefix 130-139, 150, 153, 156-159, 188 or 189. Whole-text match.
    static bool validateTelphone(const QString& mobileNum);
    // The UTF-8 text percent-escaped; letters, digits and "-._~" are the only characters kept.
    static QString encodeURL(const QString& string);
    // As encodeURL, but "/" is kept so that image paths keep their folders.
    static QString encodeImageURL(const QString& string);
    // SHA-1 of the UTF-8 bytes as 40 lower-case hex digits.
    static QString sha1(const QString& input);
};

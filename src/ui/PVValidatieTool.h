#pragma once

#include <QString>

// Input checks that forms run before they send anything. Every pattern check is a whole-text
// match; a null text never passes.
class PVValidatieTool final {
public:
    // One or more "1", one or more of 3/5/7/8, then nine digits: the 11-digit mobile numbers
    // beginning 13, 15, 17 or 18 (and longer texts such as a doubled leading "1").
    static bool isPhone(const QString& phone);
    // A postcode: six digits, the first not "0".
    static bool isYouBian(const QString& code);
    // 6 to 16 ASCII letters or digits.
    static bool validatePassword(const QString& password);
    // Whether the device is an iPhone 4 (its machine name contains "iPhone3"), which gets fewer
    // pictures in the pickers. Logs the machine name.
    static bool isDevese4();
    // The same rule for a given machine name ("iPhone3,1" is one; "iPhone13,2" and "x86_64" are not).
    static bool isDevese4(const QString& machine);
    // Whether a typed text says nothing: it is empty once blanks, tabs, line breaks and wide
    // (ideographic) spaces are taken off both ends. Every form that refuses an empty text refuses
    // such a text the same way.
    static bool isBlank(const QString& text);
    // Whether the text holds an emoji: a pictograph, a character shown as emoji by default, a flag,
    // a keycap or an emoji variation selector. CJK and ordinary characters are kept.
    static bool stringContainsEmoji(const QString& string);
};

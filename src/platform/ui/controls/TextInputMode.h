#pragma once

#include <QString>

class QLineEdit;

// A text field's input state as the phone reports it: the primary language of the keyboard in use
// ("zh-Hans" for simplified Chinese) and the marked text of a composition under way (an input
// method's preedit, which Qt keeps out of the field's text()). Forms read both to leave a text
// alone while a composition is not finished.
class TextInputMode final {
public:
    // The input method's language as a BCP 47 tag, Chinese with its script ("zh-Hans", "zh-Hant",
    // "en-US"); the language set with setPrimaryLanguage() while one is set.
    static QString primaryLanguage();
    // Puts a keyboard language in place of the input method's (tests, and machines without an
    // input method); an empty text follows the input method again.
    static void setPrimaryLanguage(const QString& language);

    // Follows the field's compositions from now on (once per field; later calls do nothing).
    static void watch(QLineEdit* field);
    // The text being composed in a watched field, "" when none is (or the field is not watched).
    static QString markedText(const QLineEdit* field);
    static bool hasMarkedText(const QLineEdit* field) { return !markedText(field).isEmpty(); }

    // The keyboard a field asks for: the number pad is a hint to the input method (digits only);
    // the field still takes whatever text reaches it.
    enum class KeyboardType { Default, NumberPad };
    static void setKeyboardType(QLineEdit* field, KeyboardType type);
    static KeyboardType keyboardType(const QLineEdit* field);
};

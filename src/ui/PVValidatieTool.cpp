#include "PVValidatieTool.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Machine.h"

#include <QRegularExpression>

namespace {
// The patterns are written for ICU, where "\d" is any Unicode decimal digit; PCRE2 needs the
// Unicode-properties option for the same meaning. The match must cover the whole text.
QRegularExpression wholeText(const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                              QRegularExpression::UseUnicodePropertiesOption);
}

bool matches(const QRegularExpression& re, const QString& text) {
    return !text.isNull() && re.match(text).hasMatch();
}

} // namespace

bool PVValidatieTool::isPhone(const QString& phone) {
    static const QRegularExpression re = wholeText(QStringLiteral("^1+[3578]+\\d{9}$"));
    return matches(re, phone);
}

bool PVValidatieTool::isYouBian(const QString& code) {
    static const QRegularExpression re = wholeText(QStringLiteral("[1-9]\\d{5}(?!\\d)"));
    return matches(re, code);
}

bool PVValidatieTool::validatePassword(const QString& password) {
    static const QRegularExpression re = wholeText(QStringLiteral("^[a-zA-Z0-9]{6,16}+$"));
    return matches(re, password);
}

bool PVValidatieTool::isDevese4() {
    const QString machine = Machine::name();
    Log::write(machine + QStringLiteral("---"));
    return isDevese4(machine);
}

bool PVValidatieTool::isDevese4(const QString& machine) {
    return machine.contains(QLatin1String("iPhone3"));
}

bool PVValidatieTool::isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

bool PVValidatieTool::stringContainsEmoji(const QString& string) {
    // Every pictograph Unicode names (Extended_Pictographic: faces, hearts, animals, ©, ™, ★ ...,
    // and the code points kept for future ones), what shows as emoji by default (skin tones
    // included), flags' regional indicators, the emoji variation selector (U+FE0F) and the
    // keycap mark (U+20E3). A ZWJ sequence or a tag flag holds a pictograph; CJK text, letters,
    // digits, punctuation and symbols such as ℃, ① and → hold none of these.
    static const QRegularExpression emoji(QStringLiteral(
        "[\\p{Extended_Pictographic}\\p{Emoji_Presentation}\\p{Regional_Indicator}\\x{FE0F}\\x{20E3}]"));
    return !string.isEmpty() && emoji.match(string).hasMatch();
}

#include "PVValidatieTool.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Machine.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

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

bool isEmojiSequence(QStringView seq) {
    const char16_t hs = seq.at(0).unicode();
    if (hs >= 0xD800 && hs <= 0xDBFF) {
        if (seq.size() < 2) return false;
        const char16_t ls = seq.at(1).unicode();
        const int uc = ((hs - 0xD800) * 0x400) + (ls - 0xDC00) + 0x10000;
        return uc >= 0x1D000 && uc <= 0x1F77F;
    }
    if (seq.size() > 1) return seq.at(1).unicode() == 0x20E3;
    if (hs >= 0x2100 && hs <= 0x27FF) return true;
    if (hs >= 0x2B05 && hs <= 0x2B07) return true;
    if (hs >= 0x2934 && hs <= 0x2935) return true;
    if (hs >= 0x3297 && hs <= 0x3299) return true;
    switch (hs) {
    case 0x00A9:
    case 0x00AE:
    case 0x303D:
    case 0x3030:
    case 0x2B55:
    case 0x2B1C:
    case 0x2B1B:
    case 0x2B50:
        return true;
    default:
        return false;
    }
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

bool PVValidatieTool::stringContainsEmoji(const QString& string) {
    if (string.isEmpty()) return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start && isEmojiSequence(QStringView(string).sliced(start, end - start))) return true;
        start = end;
    }
    return false;
}

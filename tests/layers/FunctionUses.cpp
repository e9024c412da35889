/*
 * Splits C++ source text into tokens and, without a real parser, sorts the names in it into
 * functions declared and names used. For each file, `read` takes the tokens in order and gathers
 * those outside function bodies into `m_statement` until a `;`, a brace or an access label ends
 * it. `m_frames` holds one entry per open brace and tells a function body, where names are simply
 * counted, from a class or namespace, where statements may declare something. `m_uses`,
 * `m_declared` and `m_unpaired` are not cleared between calls, so results add up over the files
 * read.
 */
#include "FunctionUses.h"

#include <algorithm>

namespace {
bool startsName(QChar c) {
    return c.isLetter() || c == u'_';
}
bool inName(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Words that name no function: a declaration's "name" before `(` that is one of them is a
// function pointer, a cast or an assertion.
bool isKeyword(QStringView word) {
    // Built once, on the first call. In `void (*f)(int)` the word before the first `(` is `void`,
    // so the statement is not taken for a function named `void`.
    static const QSet<QString> keywords{
        QStringLiteral("void"),     QStringLiteral("int"),           QStringLiteral("bool"),
        QStringLiteral("char"),     QStringLiteral("double"),        QStringLiteral("float"),
        QStringLiteral("auto"),     QStringLiteral("const"),         QStringLiteral("return"),
        QStringLiteral("decltype"), QStringLiteral("sizeof"),        QStringLiteral("alignas"),
        QStringLiteral("noexcept"), QStringLiteral("static_assert"), QStringLiteral("alignof"),
        QStringLiteral("if"),       QStringLiteral("while"),         QStringLiteral("for"),
        QStringLiteral("switch"),   QStringLiteral("explicit"),      QStringLiteral("requires"),
    };
    return keywords.contains(word.toString());
}

// A macro at the start of a statement (Q_OBJECT, Q_PROPERTY(…), NW_TEST(…)): all capitals. The
// section names Q_SIGNALS and Q_SLOTS are read as access labels.
bool isMacro(QStringView word) {
    // A single capital is left out, so a statement such as `T value();` keeps its return type and
    // is not cut short as a macro.
    if (word.size() < 2 || word == u"Q_SIGNALS" || word == u"Q_SLOTS") return false;
    return std::all_of(word.begin(), word.end(),
                       [](QChar c) { return c.isUpper() || c.isDigit() || c == u'_'; });
}

bool isAccessLabel(QStringView word) {
    return word == u"public" || word == u"protected" || word == u"private" || word == u"signals" ||
           word == u"slots" || word == u"Q_SIGNALS" || word == u"Q_SLOTS";
}
} // namespace

// The tokens are views into `text`, which must outlive them. Comments, numbers and character
// literals give no token, so a brace in `'{'` cannot upset the pairing that `read` relies on.
QList<FunctionUses::Token> FunctionUses::tokens(const QString& text) {
    QList<Token> found;
    const qsizetype size = text.size();
    int line = 1;
    bool lineStart = true;
    // Gives a null character past the end, so looking one character ahead needs no bounds check.
    const auto at = [&](qsizetype i) { return i < size ? text.at(i) : QChar(); };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'#' && lineStart) {
            // A directive: the names a #define expands to are uses; the others are left out.
            qsizetype end = i;
            // A backslash before the newline carries the directive on to the next line. `end - 1`
            // is never read at the `#` itself, because that character is no newline and the test
            // stops there.
            while (end < size && (text.at(end) != u'\n' || text.at(end - 1) == u'\\'))
                ++end;
            const QStringView directive = QStringView(text).mid(i, end - i);
            if (directive.mid(1).trimmed().startsWith(u"define")) {
                for (qsizetype k = 0; k < directive.size();) {
                    if (startsName(directive.at(k))) {
                        qsizetype e = k;
                        while (e < directive.size() && inName(directive.at(e)))
                            ++e;
                        // Each name in the directive gets the line on which the directive starts,
                        // the word `define` and the macro's own name included.
                        found.append({directive.mid(k, e - k), line, Token::Defined});
                        k = e;
                    } else {
                        ++k;
                    }
                }
            }
            // Counts only the continued newlines. The one ending the directive is left for the
            // main loop, which counts it and sets `lineStart` again.
            line += int(directive.count(u'\n'));
            i = end;
            continue;
        }
        // Past this point something other than space or a directive has been seen, so a later `#`
        // on the same line is an ordinary mark.
        lineStart = false;
        if (c == u'/' && at(i + 1) == u'/') {
            while (i < size && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && at(i + 1) == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            // A comment that is never closed runs to the end of the text.
            const qsizetype stop = end < 0 ? size : end + 2;
            line += int(QStringView(text).mid(i, stop - i).count(u'\n'));
            i = stop;
            continue;
        }
        if (c == u'"' || (c == u'R' && at(i + 1) == u'"')) {
            qsizetype start = i;
            qsizetype stop = 0;
            if (c == u'R') {
                const qsizetype open = text.indexOf(u'(', i + 2);
                // The closing mark repeats the delimiter between the quote and the bracket. For
                // `R"x(ab)x"` at 0, `open` is 3, `close` is `)x"` and is found at 6, the content
                // is the 2 characters from 4, and `i` moves on to 9.
                const QString close = u')' + text.mid(i + 2, open - i - 2) + u'"';
                const qsizetype end = text.indexOf(close, open);
                start = open;
                i = end < 0 ? size : end;
                stop = i;
                i += close.size();
            } else {
                ++i;
                while (i < size && text.at(i) != u'"' && text.at(i) != u'\n')
                    i += text.at(i) == u'\\' ? 2 : 1;
                // Stepping over a backslash moves two characters and may pass the end of the text,
                // hence the limit.
                stop = std::min(i, size);
                ++i;
            }
            const QStringView content = QStringView(text).mid(start + 1, stop - start - 1);
            line += int(content.count(u'\n'));
            found.append({content, line, Token::Text});
            continue;
        }
        if (c == u'\'') {
            ++i;
            while (i < size && text.at(i) != u'\'' && text.at(i) != u'\n')
                i += text.at(i) == u'\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c.isDigit()) {
            // The quote is accepted as a digit separator, so `1'000` does not open a character
            // literal.
            while (i < size && (inName(text.at(i)) || text.at(i) == u'.' || text.at(i) == u'\''))
                ++i;
            continue;
        }
        if (startsName(c)) {
            qsizetype end = i;
            while (end < size && inName(text.at(end)))
                ++end;
            // u8"…", L"…", uR"(…)": the prefix is part of the string.
            if (at(end) == u'"' && end - i <= 3) {
                // Moves to the quote, or to the `R` just before it, so that the next round reads
                // the string as plain or raw.
                i = at(end - 1) == u'R' ? end - 1 : end;
                continue;
            }
            found.append({QStringView(text).mid(i, end - i), line, Token::Name});
            i = end;
            continue;
        }
        // `::` stays whole so that it is not mistaken for the `:` after an access label or before
        // a base class, and `->` so that its `>` closes no template bracket. `>>` gives two marks
        // and so closes two.
        const qsizetype length = (c == u':' && at(i + 1) == u':') || (c == u'-' && at(i + 1) == u'>') ? 2 : 1;
        found.append({QStringView(text).mid(i, length), line, Token::Mark});
        i += length;
    }
    return found;
}

// Adds one use per name; marks add nothing.
void FunctionUses::use(const Token& token) {
    if (token.kind == Token::Name || token.kind == Token::Defined) {
        ++m_uses[token.text];
        return;
    }
    if (token.kind != Token::Text) return;
    // A string names a function when it is the name, or calls it ("bar(int)", SLOT(bar())).
    const QStringView text = token.text;
    for (qsizetype k = 0; k < text.size();) {
        if (!startsName(text.at(k))) {
            ++k;
            continue;
        }
        qsizetype end = k;
        while (end < text.size() && inName(text.at(end)))
            ++end;
        // In "bar(int)", `bar` ends at 3 where a `(` follows and is counted, while `int` is
        // followed by `)` and is not. Words of an ordinary sentence are passed over.
        if ((k == 0 && end == text.size()) || (end < text.size() && text.at(end) == u'('))
            ++m_uses[text.mid(k, end - k)];
        k = end;
    }
}

// Whether the statement read outside any function body declares a function; `nameAt` is the
// position of its name.
bool FunctionUses::statementDeclares(qsizetype* nameAt) const {
    const QList<Token>& s = m_statement;
    // A statement may also be the rest of an initialiser list: after `m_a{1}` in a constructor, `,
    // m_b(2)` starts with a comma and is no declaration.
    if (s.isEmpty() ||
        !(s.first().kind == Token::Name || s.first().is(u"~") || s.first().is(u"[") || s.first().is(u"::")))
        return false;
    int angles = 0;
    qsizetype open = -1;
    // Looks for the first `(` outside template brackets. In `std::function<void(int)> make(` the
    // one after `void` is skipped because `angles` is 1, and the one after `make` is taken.
    for (qsizetype k = 0; k < s.size() && open < 0; ++k) {
        if (s.at(k).isName(u"operator") || s.at(k).isName(u"using") || s.at(k).isName(u"typedef"))
            return false;
        if (s.at(k).is(u"<")) ++angles;
        if (s.at(k).is(u">") && angles > 0) --angles;
        if (angles > 0) continue;
        // An `=` ahead of the bracket means a variable with an initial value, as in `int x =
        // f(1);`.
        if (s.at(k).is(u"=")) return false;
        if (s.at(k).is(u"(")) open = k;
    }
    if (open < 1 || s.at(open - 1).kind != Token::Name || isKeyword(s.at(open - 1).text)) return false;
    // Before the name: its qualifiers, then a return type, unless it constructs or destroys.
    qsizetype first = open - 1;
    // In `int Foo::bar(` the name is at 3 and `first` goes back to 1, leaving `int` as the return
    // type. In `foo(x);` it is 0 with nothing before it, so this is a call or a macro unless the
    // name is a constructor's.
    while (first >= 2 && s.at(first - 1).is(u"::") && s.at(first - 2).kind == Token::Name)
        first -= 2;
    if (first == 0 && !constructs(open - 1)) return false;
    *nameAt = open - 1;
    return true;
}

// Whether the name at `nameAt` of the statement is a constructor's: `Foo::Foo(` or a class's own.
bool FunctionUses::constructs(qsizetype nameAt) const {
    const QStringView name = m_statement.at(nameAt).text;
    return (nameAt >= 2 && m_statement.at(nameAt - 1).is(u"::") && m_statement.at(nameAt - 2).text == name) ||
           (!m_frames.isEmpty() && m_frames.last().className == name);
}

// Called at a `;` and also at the `{` of a definition, so a function declared in one place and
// defined in another is listed for both if both are read with `listDeclared`.
void FunctionUses::endStatement(const QString& file, bool listDeclared) {
    qsizetype nameAt = -1;
    if (statementDeclares(&nameAt)) {
        const QStringView name = m_statement.at(nameAt).text;
        const auto has = [&](QStringView word) {
            return std::any_of(m_statement.cbegin(), m_statement.cend(),
                               [&](const Token& t) { return t.isName(word); });
        };
        const bool destroys = nameAt >= 1 && m_statement.at(nameAt - 1).is(u"~");
        // Searches from the name onwards for `=` directly followed by `delete`.
        const bool deleted = std::adjacent_find(m_statement.cbegin() + nameAt, m_statement.cend(),
                                                [](const Token& a, const Token& b) {
                                                    return a.is(u"=") && b.isName(u"delete");
                                                }) != m_statement.cend();
        const bool signal = !m_frames.isEmpty() && m_frames.last().signalSection;
        if (listDeclared && !constructs(nameAt) && !destroys && !deleted && !signal && !has(u"override") &&
            !has(u"final") && !has(u"friend"))
            m_declared.append({file, m_statement.at(nameAt).line, name.toString()});
        // The declared name is not a use of itself, but everything around it is: `int bar(int n =
        // baz());` counts `baz` and not `bar`. This holds whether or not the function was listed.
        for (qsizetype k = 0; k < m_statement.size(); ++k)
            if (k != nameAt) use(m_statement.at(k));
    } else {
        for (const Token& token : std::as_const(m_statement))
            use(token);
    }
    m_statement.clear();
}

void FunctionUses::read(const QString& file, const QString& text, bool listDeclared) {
    m_frames.clear();
    m_statement.clear();
    const QList<Token> all = tokens(text);
    for (qsizetype k = 0; k < all.size(); ++k) {
        const Token& token = all.at(k);
        if (token.kind == Token::Defined) {
            use(token);
            continue;
        }
        // Every brace inside a body opens another body frame, so the matching `}` removes the
        // right one. Nothing in a body is examined as a declaration, local classes included.
        if (!m_frames.isEmpty() && m_frames.last().body) {
            if (token.is(u"{")) {
                m_frames.append({true, {}, false});
            } else if (token.is(u"}")) {
                m_frames.removeLast();
            } else {
                use(token);
            }
            continue;
        }
        // Outside any function body: statements of declarations.
        if (m_statement.isEmpty() && token.kind == Token::Name && isMacro(token.text)) {
            use(token);
            if (k + 1 < all.size() && all.at(k + 1).is(u"(")) {
                int depth = 0;
                // Counts the arguments as uses up to the matching bracket, so the functions named
                // in a property are used. `k` stops on that bracket and the outer loop steps past
                // it.
                for (++k; k < all.size(); ++k) {
                    depth += all.at(k).is(u"(") ? 1 : all.at(k).is(u")") ? -1 : 0;
                    use(all.at(k));
                    if (depth == 0) break;
                }
            }
            continue;
        }
        if (token.is(u";")) {
            endStatement(file, listDeclared);
        } else if (token.is(u"{")) {
            // A bracket decides before the word `class` does: `template <class T> void f(T) {`
            // contains both and opens a function body.
            const bool call = std::any_of(m_statement.cbegin(), m_statement.cend(),
                                          [](const Token& t) { return t.is(u"("); });
            const auto scope = std::find_if(m_statement.cbegin(), m_statement.cend(), [](const Token& t) {
                return t.isName(u"class") || t.isName(u"struct") || t.isName(u"union") ||
                       t.isName(u"namespace");
            });
            if (!call && scope != m_statement.cend()) {
                QStringView className;
                // The last suitable name before the base classes wins: `template <class T> class
                // Foo final : public Bar` gives `Foo`. `constructs` later compares names with it.
                for (auto t = scope + 1; t != m_statement.cend() && !t->is(u":"); ++t)
                    if (t->kind == Token::Name && t->text != u"final" && !isMacro(t->text))
                        className = t->text;
                for (const Token& t : std::as_const(m_statement))
                    use(t);
                m_statement.clear();
                m_frames.append({false, className, false});
            } else {
                // Also reached by braces that follow no function, such as `int x{3}` or the block
                // after a test macro; their content is read as a body.
                endStatement(file, listDeclared);
                m_frames.append({true, {}, false});
            }
        } else if (token.is(u"}")) {
            // What stands before the brace without a `;`, such as the last entries of an enum,
            // still counts as used.
            for (const Token& t : std::as_const(m_statement))
                use(t);
            m_statement.clear();
            if (m_frames.isEmpty()) {
                // With no open frame the nesting is lost, so the file is noted and the rest of it
                // is not read.
                m_unpaired << file;
                return;
            }
            m_frames.removeLast();
        } else if (token.is(u":") && !m_statement.isEmpty() && m_statement.last().kind == Token::Name &&
                   isAccessLabel(m_statement.last().text)) {
            // Must be worked out before the loop below removes the label from the statement.
            const bool signals =
                m_statement.last().text == u"signals" || m_statement.last().text == u"Q_SIGNALS";
            // Removes both words of `public slots:`, so that label words are not counted as uses.
            while (!m_statement.isEmpty() && m_statement.last().kind == Token::Name &&
                   isAccessLabel(m_statement.last().text))
                m_statement.removeLast();
            for (const Token& t : std::as_const(m_statement))
                use(t);
            m_statement.clear();
            // Holds until the next label in the same class; `endStatement` reads it to keep
            // signals out of the declared list.
            if (!m_frames.isEmpty()) m_frames.last().signalSection = signals;
        } else {
            m_statement.append(token);
        }
    }
    for (const Token& t : std::as_const(m_statement))
        use(t);
    m_statement.clear();
    // Frames still open at the end mean a missing `}`.
    if (!m_frames.isEmpty()) m_unpaired << file;
}

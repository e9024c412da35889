#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reads C++ sources as tokens (comments left out) and sorts every identifier into the name a
// function is declared or defined by (outside any function body: `void Foo::bar(int) {`, the
// `bar` of `void bar() const;`) and a use (everything else: calls, connects, function pointers,
// default arguments, macros' arguments, a string that is the name or calls it, as
// invokeMethod("bar") and SLOT(bar()) do). Functions are told apart by their names only: a name
// used anywhere counts for every function of that name.
class FunctionUses {
public:
    struct Declared {
        QString file;
        int line = 0;
        QString name;
    };

    // Reads `text`; when `listDeclared` the functions it declares outside any function body are
    // listed, but not constructors, destructors, operators, signals, overrides or deleted ones.
    // `text` must stay alive as long as this object: the names are views into it.
    void read(const QString& file, const QString& text, bool listDeclared);

    const QList<Declared>& declared() const { return m_declared; }
    // The files whose braces did not pair up: what they declare may be missing from the list.
    const QStringList& unpaired() const { return m_unpaired; }
    int uses(QStringView name) const { return m_uses.value(name); }

private:
    struct Token {
        QStringView text;
        int line = 0;
        enum Kind { Name, Text, Mark, Defined } kind = Mark;
        bool is(QStringView other) const { return kind == Mark && text == other; }
        bool isName(QStringView other) const { return kind == Name && text == other; }
    };
    struct Frame {
        bool body = false;
        QStringView className;
        bool signalSection = false;
    };

    static QList<Token> tokens(const QString& text);
    void use(const Token& token);
    void endStatement(const QString& file, bool listDeclared);
    bool statementDeclares(qsizetype* nameAt) const;
    bool constructs(qsizetype nameAt) const;

    QList<Declared> m_declared;
    QStringList m_unpaired;
    QHash<QStringView, int> m_uses;
    QList<Frame> m_frames;
    QList<Token> m_statement;
};

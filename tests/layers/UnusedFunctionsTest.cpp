/*
 * Fails when a function declared in a feature folder's header has no use by name in the project's
 * own sources. ProjectScan gathers the source files, keeps their texts and feeds each one to a
 * FunctionUses, which collects declared names and counts uses. The first test then looks up the
 * use count of each declared name and reports the zeros. The two data-driven tests run the same
 * FunctionUses on short snippets, to pin down what it takes as a declaration, as a use, or as
 * neither. The scan must be complete before its counts mean anything, since a use may stand in a
 * file read after the declaration.
 */
#include "FunctionUses.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <algorithm>

namespace {
// The folders whose sources use functions: the app, its checks, the simulators, the fuzzers and
// the benchmarks.
const char* const kReadFolders[] = {"src", "tests", "sim", "fuzz", "bench"};
// This check's own files, whose examples would count as uses.
const QStringList kCheckFiles = {QStringLiteral("tests/layers/UnusedFunctionsTest.cpp"),
                                 QStringLiteral("tests/layers/FunctionUses.cpp")};

// The feature folders, whose headers' functions must each be used: src/ without the platform.
const QString kFeatureFolder = QStringLiteral("src/");
// The closing slash keeps the prefix to that one folder: a sibling whose name merely begins with
// "platform" would still be checked.
const QString kPlatformFolder = QStringLiteral("src/platform/");

// Decides whether a file's declarations are held to the rule. "src/mall/Cart.h" is;
// "src/mall/Cart.cpp", "src/platform/net/Client.h" and anything under "tests/" are not, though
// they are still read for the uses they contain.
bool listed(const QString& relative) {
    return relative.startsWith(kFeatureFolder) && !relative.startsWith(kPlatformFolder) &&
           relative.endsWith(u".h");
}

// Every source of the project read once: the texts stay with the scan, whose names point into them.
struct ProjectScan {
    // Declared before uses on purpose: members are destroyed in reverse order, so the names in
    // uses go before the texts they point into.
    QList<QString> texts;
    FunctionUses uses;
    // Relative paths of files that could not be opened. Their uses are absent from the counts, so
    // a function used only there would look unused.
    QStringList unreadable;

    ProjectScan() {
        const QString root = QStringLiteral(NESTWICK_PROJECT_DIR);
        QStringList files;
        for (const char* folder : kReadFolders) {
            QDirIterator it(root + u'/' + QLatin1String(folder),
                            {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        // QDirIterator promises no order, so sorting makes the reading order, and with it the
        // report, the same on each machine.
        files.sort();
        // Room for each path found, including those skipped below, so no append reallocates the
        // list and moves a text already handed to uses.
        texts.reserve(files.size());
        for (const QString& path : std::as_const(files)) {
            // Drops the root and the slash after it: with root "/w/nestwick" (11 characters),
            // "/w/nestwick/src/a.h" becomes "src/a.h", the form that kCheckFiles and listed()
            // compare with.
            const QString relative = path.mid(root.size() + 1);
            if (kCheckFiles.contains(relative)) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                unreadable << relative;
                continue;
            }
            texts.append(QString::fromUtf8(file.readAll()));
            // Passes the stored text, not a temporary, because the names kept in uses would
            // otherwise dangle once this statement ends.
            uses.read(relative, texts.last(), listed(relative));
        }
    }
};

} // namespace

// Every function the feature folders' headers declare is used somewhere (a call, a connect, a
// function pointer, a test). A function nothing uses is either exercised by a test, when it belongs
// to the described interface of its class (an accessor, an action that does nothing, a routine no
// page calls), or removed with its definition. A name used anywhere counts for every function of
// that name.
class UnusedFunctionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyDeclaredFunctionIsUsed() {
        const ProjectScan scan;
        // An incomplete scan fails here first, before its missing uses could show up as false
        // reports of unused functions.
        QVERIFY2(scan.unreadable.isEmpty(), qPrintable(scan.unreadable.join(u'\n')));
        QVERIFY2(scan.uses.unpaired().isEmpty(), qPrintable(scan.uses.unpaired().join(u'\n')));
        // Guards against an empty pass: with a wrong root or a scan that recognises no
        // declarations, the loop below would find nothing unused and succeed.
        QVERIFY(scan.uses.declared().size() > 1000);
        QStringList unused;
        for (const FunctionUses::Declared& function : scan.uses.declared())
            if (scan.uses.uses(function.name) == 0)
                unused
                    << QStringLiteral("%1:%2: %3").arg(function.file).arg(function.line).arg(function.name);
        // The names go to the log and the failure message carries only their number. Without
        // noquote() the line breaks would be printed as escapes, on one long line.
        if (!unused.isEmpty()) qWarning().noquote() << unused.join(u'\n');
        QVERIFY2(unused.isEmpty(),
                 qPrintable(QStringLiteral("%1 functions used nowhere: a function nothing uses is either "
                                           "exercised by a test, when it belongs to the described "
                                           "interface of its class, or removed")
                                .arg(unused.size())));
    }

    // "declared" is the exact list in source order; "used" and "unused" name only the counts worth
    // checking. A name may be in both "declared" and "unused", since declaring a function is no
    // use of it.
    void theScanTellsDeclarationsFromUses_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("declared");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QStringList>("unused");
        QTest::newRow("members") << "class Page : public QWidget {\n Q_OBJECT\npublic:\n explicit "
                                    "Page(QWidget* parent = nullptr);\n"
                                    " ~Page() override;\n QString title() const;\n static Page* shared();\n"
                                    " virtual void reload() = 0;\n"
                                    "protected:\n void paintEvent(QPaintEvent* event) override;\n"
                                    "Q_SIGNALS:\n void done(int code);\n"
                                    "private Q_SLOTS:\n void tapped();\n};\n"
                                 << QStringList{"title", "shared", "reload", "tapped"}
                                 << QStringList{"QWidget", "QPaintEvent"}
                                 << QStringList{"title", "shared", "reload", "tapped", "paintEvent", "done"};
        // The name being defined in "Page::title()" is no use, or each defined function would
        // count as used. Calls in the body and in member initialisers are, and so is a pointer
        // such as &Page::tapped.
        QTest::newRow("a definition and its body")
            << "QString Page::title() const {\n return heading(m_name);\n}\n"
               "Page::Page(QWidget* parent) : QWidget(parent), m_count{start()}, m_label(label()) {\n"
               " connect(m_button, &Button::tapped, this, &Page::tapped);\n}\n"
            << QStringList{"title"} << QStringList{"heading", "start", "label", "tapped", "Page"}
            << QStringList{"title"};
        // The READ and WRITE names of a Q_PROPERTY count as uses, as do calls in default arguments
        // and member initialisers. The std::function member m_done is not taken for a function.
        QTest::newRow("free functions and members")
            << "namespace Money {\ninline int fen(const QString& text) { return parse(text); }\n"
               "[[nodiscard]] bool valid(int fen = defaultFen());\n}\n"
               "struct Row {\n int count = countOf(kRows);\n std::function<void(int)> m_done;\n"
               " Q_PROPERTY(QString text READ text WRITE setText)\n QString text() const;\n"
               " void setText(const QString& text);\n"
               " Q_INVOKABLE void refresh();\n};\n"
            << QStringList{"fen", "valid", "text", "setText", "refresh"}
            << QStringList{"parse", "defaultFen", "countOf", "text", "setText"}
            << QStringList{"valid", "refresh"};
        // A string that is just one name ("reload") counts as a use, because invokeMethod calls by
        // such a string; a phrase that contains a name ("title of the page") does not, nor does a
        // comment. Macro bodies and macro arguments count.
        QTest::newRow("names in comments, strings and macros")
            << "// go() is called by the host\n/* title() */\n"
               "void Page::go() {\n QMetaObject::invokeMethod(this, \"reload\");\n"
               " QTimer::singleShot(0, this, SLOT(tapped()));\n qDebug() << \"title of the page\";\n}\n"
               "#define FIRE(page) (page)->fire()\nNW_TEST(Checked)\n"
            << QStringList{"go"} << QStringList{"reload", "tapped", "fire", "Checked"}
            << QStringList{"go", "title"};
        // Both overloads of "of" are listed, and the single call Money::of(0) serves for the two,
        // since uses are counted by name alone.
        QTest::newRow("overloads and operators")
            << "class Money {\npublic:\n bool operator<(const Money& other) const;\n"
               " Money& operator=(const Money&) = delete;\n static Money of(int fen);\n"
               " static Money of(const QString& text);\n friend bool same(const Money& a, const Money& "
               "b);\n};\n"
               "const Money kZero = Money::of(0);\n"
            << QStringList{"of", "of"} << QStringList{"of"} << QStringList{"same"};
    }
    // Compares the declared names as a whole list, so an extra, missing or reordered name fails as
    // well.
    void theScanTellsDeclarationsFromUses() {
        QFETCH(QString, source);
        QFETCH(QStringList, declared);
        QFETCH(QStringList, used);
        QFETCH(QStringList, unused);
        FunctionUses uses;
        uses.read(QStringLiteral("Page.h"), source, true);
        QStringList found;
        for (const FunctionUses::Declared& function : uses.declared())
            found << function.name;
        QCOMPARE(found, declared);
        for (const QString& name : std::as_const(used))
            QVERIFY2(uses.uses(name) > 0, qPrintable(name));
        for (const QString& name : std::as_const(unused))
            QVERIFY2(uses.uses(name) == 0, qPrintable(name));
    }
    // What is used without its name being written: not listed, each for its reason.
    void theScanLeavesOutWhatIsCalledUnnamed_data() {
        // One column is enough: the expected result is the same for each row, an empty list of
        // declarations.
        QTest::addColumn<QString>("declaration");
        QTest::newRow("an override: the framework or the base class calls it")
            << "class Page : public QWidget {\n protected:\n void paintEvent(QPaintEvent*) override;\n};";
        QTest::newRow("a final override: likewise")
            << "class Page : public QWidget {\n QSize sizeHint() const final;\n};";
        QTest::newRow("a signal: moc defines it and connects reach it")
            << "class Page : public QObject {\n Q_OBJECT\nQ_SIGNALS:\n void done();\n};";
        QTest::newRow("a constructor and a destructor: made and destroyed by their class's name")
            << "class Page {\npublic:\n explicit Page(int tag);\n ~Page();\n};";
        QTest::newRow("an operator: the language calls it")
            << "struct Money {\n bool operator==(const Money& other) const;\n};";
        QTest::newRow("a deleted function: there so that it is not called")
            << "class Page {\n Page& take(const Page&) = delete;\n};";
        QTest::newRow("a friend: another's function") << "class Page {\n friend bool same(const Page&);\n};";
    }
    // Reads the snippet as a listed header (the true argument), so an empty result comes from the
    // kind of declaration and not from the file being left out.
    void theScanLeavesOutWhatIsCalledUnnamed() {
        QFETCH(QString, declaration);
        FunctionUses uses;
        uses.read(QStringLiteral("Page.h"), declaration, true);
        QVERIFY(uses.declared().isEmpty());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file: its
// generated code has to be compiled where the class is visible.
NW_TEST(UnusedFunctionsTest)
#include "UnusedFunctionsTest.moc"

/*
 * Runs this executable's test classes, or one child body, and turns the outcome into an exit code.
 * The NW_TEST and NW_TEST_CHILD macros fill two maps before main() starts. main() looks for a
 * child name in the environment first, then reads the arguments for a listing, one class or the
 * whole run.
 */
#include "TestSupport.h"
#include "net/SecretMembers.h"
#include "platform/app/Application.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>

namespace {
// Built on first use, because static initialisers in several source files call it in no fixed
// order. The map also sets the order of a full run: by name.
std::map<std::string, TestSupport::Factory>& registry() {
    static std::map<std::string, TestSupport::Factory> classes;
    return classes;
}
} // namespace

void TestSupport::registerClass(const char* name, Factory factory) {
    registry()[name] = std::move(factory);
}

namespace {
std::map<std::string, TestSupport::ChildBody>& children() {
    static std::map<std::string, TestSupport::ChildBody> bodies;
    return bodies;
}
} // namespace

void TestSupport::registerChild(const char* name, ChildBody body) {
    children()[name] = body;
}

// Usage: tests_<folder> [ClassName [QtTest options...]]
// With no class name every class runs in turn; "--list" prints the class names.
int main(int argc, char* argv[]) {
    // QApplication picks its platform plugin as it is constructed, so the default must be set
    // before; a value already there wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    SecretMembers::registerWithLog();
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nestwick-tests"));

    // Started by TestSupport::runChild(): run the one child body and end.
    const QByteArray child = qgetenv("NW_TEST_CHILD");
    if (!child.isEmpty()) {
        auto it = children().find(child.toStdString());
        // Exit code 3 tells an unregistered child name from a body that returned, which gives 0.
        if (it == children().end()) return 3;
        it->second();
        return 0;
    }

    QStringList args = QApplication::arguments();
    const QString program = args.takeFirst();
    if (!args.isEmpty() && args.first() == QLatin1String("--list")) {
        for (const auto& [name, factory] : registry())
            std::printf("%s\n", name.c_str());
        return 0;
    }

    std::vector<std::string> classes;
    if (!args.isEmpty() && !args.first().startsWith(QLatin1Char('-'))) {
        const std::string wanted = args.takeFirst().toStdString();
        if (!registry().count(wanted)) {
            std::fprintf(stderr, "no test class named %s\n", wanted.c_str());
            return 2;
        }
        classes.push_back(wanted);
    } else {
        for (const auto& [name, factory] : registry())
            classes.push_back(name);
    }

    int failures = 0;
    for (const std::string& name : classes) {
        TestSupport::freshState();
        std::unique_ptr<QObject> test = registry()[name]();
        // qExec() takes the first entry as the program's name, so it goes back in front of the
        // options.
        failures += QTest::qExec(test.get(), QStringList{program} + args);
    }
    TestSupport::freshState();
    return failures == 0 ? 0 : 1;
}

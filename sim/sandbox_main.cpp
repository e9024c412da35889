#include "DemoEstateServer.h"
#include "Sandbox.h"
#include "platform/Log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

// nestwick-sandbox --endpoints FILE
// Starts the simulated operator servers on 127.0.0.1, writes where they listen to FILE (the app
// reads it through NESTWICK_ENDPOINTS) and serves until it is stopped. It logs how to log in to the
// demo estate, and every SMS code sent.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nestwick-sandbox"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption endpoints(QStringLiteral("endpoints"),
                                       QStringLiteral("Where to write the endpoint file."),
                                       QStringLiteral("FILE"));
    parser.addOption(endpoints);
    parser.process(app);
    if (!parser.isSet(endpoints)) {
        std::fprintf(stderr, "nestwick-sandbox: --endpoints FILE is required\n");
        return 2;
    }

    Sandbox sandbox;
    if (!sandbox.start()) {
        std::fprintf(stderr, "nestwick-sandbox: could not listen on 127.0.0.1\n");
        return 1;
    }
    for (const QString& line : sandbox.demoEstate()->welcomeLines())
        Log::write(line);
    if (!sandbox.writeEndpoints(parser.value(endpoints))) {
        std::fprintf(stderr, "nestwick-sandbox: could not write %s\n", qPrintable(parser.value(endpoints)));
        return 1;
    }
    return app.exec();
}

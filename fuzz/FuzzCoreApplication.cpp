// The application object of a fuzz target of the widget-free core (see FuzzSupport.h).
#include "FuzzSupport.h"

#include <QGuiApplication>

namespace Fuzz {

void makeApplication(int* argc, char*** argv) {
    // The application lives for the process, as the fuzzer's loop does.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application);
}

} // namespace Fuzz

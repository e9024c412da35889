// What a fuzz target that reads through pages adds (see FuzzSupport.h): the widgets' application
// object and the end of the picture loads its rows start.
#include "FuzzSupport.h"

#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/services/RemoteImageLoader.h"

#include <QApplication>

namespace Fuzz {

void makeApplication(int* argc, char*** argv) {
    // The application lives for the process, as the fuzzer's loop does.
    static QApplication* application = new QApplication(*argc, *argv);
    Q_UNUSED(application);
}

void endPictureLoads() {
    GlobalQueue::waitForAll();
    Singleton<RemoteImageLoader>::reset();
    drainEvents();
}

} // namespace Fuzz

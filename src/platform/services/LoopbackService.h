#pragma once

#include <QUrl>

// The address of an outside service's stand-in that the environment names ("127.0.0.1:<port>" or
// "http://127.0.0.1:<port>"), such as the sandbox's payment and push services. Only an address on
// the loopback interface is taken: anything else, or nothing named, gives an invalid URL.
namespace LoopbackService {
bool isNamed(const char* variable);
// The origin ("http://127.0.0.1:<port>", no path, no query).
QUrl address(const char* variable);
} // namespace LoopbackService

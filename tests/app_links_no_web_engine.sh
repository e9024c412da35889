#!/usr/bin/env bash
# The app starts without the web engine: its executable, and every library the loader maps for
# it, name no Qt WebEngine, WebChannel, Quick or QML library (the engine is a module loaded when
# the first web page opens), and that module is built beside it.
#   tests/app_links_no_web_engine.sh APP MODULE
set -euo pipefail
# (grep reads to the end rather than -q: an early exit would make ldd die of SIGPIPE, which
# pipefail reports as a failure.)
app=$1
module=$2
libraries=$(ldd "$app")
echo "$libraries" | grep 'libQt6Widgets' >/dev/null || { echo "ldd listed no Qt Widgets for $app:"; echo "$libraries"; exit 1; }
if engine=$(echo "$libraries" | grep -E 'libQt6(WebEngine[A-Za-z]*|WebChannel[A-Za-z]*|Quick[A-Za-z]*|Qml[A-Za-z]*)\.so'); then
    echo "$app links the web engine's libraries:"
    echo "$engine"
    exit 1
fi
[ -f "$module" ] || { echo "the web engine module $module is missing"; exit 1; }
[ "$(dirname "$module")" = "$(dirname "$app")" ] || { echo "$module is not beside $app"; exit 1; }
ldd "$module" | grep 'libQt6WebEngineCore' >/dev/null || { echo "$module does not hold the web engine"; exit 1; }
echo "$app: no web engine library at start; $module beside it"

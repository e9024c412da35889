#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running nestwick need, if any is
# missing. Quick when everything is there. Run as root (or with sudo available). Besides these the
# scripts and tests call only what every Debian system has (bash, coreutils, grep, sed, findutils,
# dpkg and apt).
#   --gui   also what looking at the window needs; --fuzz  also what tools/fuzz.sh needs
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config lld
    qt6-base-dev qt6-svg-dev libqt6svg6 libqt6sql6-sqlite qt6-webengine-dev
    # The web view's script bridge (its page script qwebchannel.js is in the library).
    qt6-webchannel-dev libqt6webchannel6
    libmosquitto-dev libqrencode-dev
    # HTTP for the app's clients (libcurl with OpenSSL), and zlib, with which the sandbox's servers
    # compress answers.
    libcurl4-openssl-dev zlib1g-dev
    # TLS for HTTPS roles and a TLS broker: Qt's OpenSSL backend (a plugin of libqt6network6, which
    # loads libssl3) and the system's certificate store that servers are checked against.
    libqt6network6 libssl3 ca-certificates
    # The QR decoder that the tests read the app's QR codes back with.
    libzbar-dev
    fonts-wqy-microhei
    # A stock MQTT broker that the MQTT client's TLS tests run on loopback (MosquittoTlsTest).
    mosquitto
    # pgrep, with which tests/run_app_stops.sh finds the processes that ./run started.
    procps
)
case "${1:-}" in
--gui) packages+=(xvfb xdotool imagemagick) ;;
# libFuzzer and the sanitizers' runtimes for clang (tools/fuzz.sh); the sanitizer build of
# ./test --sanitize uses g++'s own.
--fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

#!/usr/bin/env bash
# Sends a push message to the app that ./run started, through the sandbox's push service, as the
# operator's push service would: the app counts and lists it when it is in front, and opens the
# message's page when it is in the background (as a message tapped there).
#   tools/push.sh KIND
# KIND: notice, poll, repair, complaint, feedback, system, alarm (a device alarm, with the banner)
# or mall. NESTWICK_BUILD_DIR and NESTWICK_SANDBOX_DIR as for ./run.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -eq 1 ] || { echo "usage: tools/push.sh KIND" >&2; exit 2; }
build_dir=${NESTWICK_BUILD_DIR:-build}
sandbox_dir=${NESTWICK_SANDBOX_DIR:-$build_dir/sandbox}
push_file=$sandbox_dir/push
[ -s "$push_file" ] || { echo "push: no sandbox runs ($push_file is missing); start ./run first" >&2; exit 1; }
address=$(cat "$push_file")
exec 3<>"/dev/tcp/${address%:*}/${address##*:}" ||
    { echo "push: the sandbox's push service at $address does not answer" >&2; exit 1; }
printf 'push %s\n' "$1" >&3
IFS= read -r -t 10 answer <&3 || { echo "push: no answer from the push service" >&2; exit 1; }
exec 3<&-
echo "push: $answer"
case $answer in pushed*) ;; *) exit 1 ;; esac

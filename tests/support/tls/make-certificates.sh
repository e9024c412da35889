#!/usr/bin/env bash
# Makes the test certificates of this folder again (the tests only read them; they are valid for a
# hundred years): a test certificate authority, and a server certificate it signed for 127.0.0.1
# and localhost with its key. No system trusts the authority: a test that wants a connection to
# succeed trusts it itself.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 -days 36500 \
    -subj "/O=nestwick tests/CN=nestwick test authority" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -keyout "$work/authority.key" -out authority.pem
openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -sha256 \
    -subj "/O=nestwick tests/CN=127.0.0.1" -keyout server.key -out "$work/server.csr"
openssl x509 -req -in "$work/server.csr" -CA authority.pem -CAkey "$work/authority.key" \
    -CAcreateserial -CAserial "$work/authority.srl" -sha256 -days 36500 -out server.pem -extfile <(printf '%s\n' \
    "basicConstraints=critical,CA:FALSE" "keyUsage=critical,digitalSignature" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,DNS:localhost")

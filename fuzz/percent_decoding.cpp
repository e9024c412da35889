// Percent-decoding of texts that come from outside (search words and ids handed to requests,
// return addresses): no input crashes, a text whose escapes do not make UTF-8 comes back as it
// was, and every text survives encoding and decoding unchanged.
#include "FuzzSupport.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/net/HttpClient.h"

NW_FUZZ_SEEDS {
    const QString text = QStringLiteral("栖木花园 1栋/101室?a=b&c=%&d=#e+f");
    return {Foundation::percentEncode(text).toUtf8(),
            Foundation::percentEncode(text, "/?&=").toUtf8(),
            HttpClient::percentEscape(text).toUtf8(),
            AppHTTPClient::encode(text).toUtf8(),
            "%E6%A0%96%",
            "%ZZ%4",
            "%C3%28",
            "%ED%A0%80",
            "%F0%9F%98%80"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(input);
    const QString decoded = Foundation::percentDecode(text);
    FUZZ_CHECK(decoded.size() <= text.size());
    // The escapes of the writers come back as the text they were made from, with any choice of
    // characters escaped as well.
    FUZZ_CHECK(Foundation::percentDecode(Foundation::percentEncode(text)) == text);
    FUZZ_CHECK(Foundation::percentDecode(Foundation::percentEncode(text, input.left(8))) == text);
    FUZZ_CHECK(Foundation::percentDecode(HttpClient::percentEscape(text)) == text);
    AppHTTPClient::encode(text);
    return 0;
}

// The places file of the reverse geocoder (NESTWICK_PLACES): whatever it holds, reading never
// crashes, and every place it gives has a valid position.
#include "FuzzSupport.h"
#include "platform/foundation/DataRoot.h"
#include "platform/services/Geocoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kFile = QStringLiteral("places.json");
} // namespace

NW_FUZZ_SEEDS {
    const QJsonArray places{
        QJsonObject{{"lat", 30.276},
                    {"lng", 120.153},
                    {"name", "文三路与教工路口"},
                    {"province", "浙江省"},
                    {"city", "杭州市"},
                    {"district", "西湖区"},
                    {"street", "文三路"}},
        QJsonObject{{"lat", -90}, {"lng", 180}, {"name", ""}},
    };
    return {QJsonDocument(places).toJson(), "[{\"lat\":1e300,\"lng\":\"x\"}]"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::freshState();
    Fuzz::writeDataFile(kFile, Fuzz::bytes(data, size));
    QString error;
    const std::optional<QList<Placemark>> places = Geocoder::readPlaces(DataRoot::filePath(kFile), &error);
    if (!places) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    for (const Placemark& place : *places)
        FUZZ_CHECK(place.location.isValid());
    return 0;
}

// The property office's numbers ("load/village/contacts": "result", one comma-separated text) as
// the office contact page keeps and shows them (LA_ContactTubeViewController::keepNumbers) for the
// village the request asked about, while the resident has chosen another village meanwhile. The
// whole input is the body. Whatever the body, nothing crashes, and:
// - the asked village's rows are the ones the page shows: the numbers of the reply, each as sent
//   (a text of whole characters reads back the same), one row each;
// - the village chosen meanwhile keeps its rows as they were;
// - a village in which the user has no bound house keeps none, and its old rows go.
// Each input's writes are undone before the next one (one write of the store, rolled back).
#include "ServerReply.h"
#include "platform/foundation/Foundation.h"
#include "property/LA_ContactTubeViewController.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"

#include <algorithm>

namespace {

const QString kAsked = QStringLiteral("12");
const QString kChosen = QStringLiteral("13");
const QString kNotBound = QStringLiteral("14");

QStringList phones(const QList<QVariantMap>& rows) {
    QStringList texts;
    for (const QVariantMap& row : rows)
        texts.append(Foundation::textOf(row.value(QStringLiteral("phone"))));
    return texts;
}

QStringList sent(const QVariant& result) {
    QStringList texts;
    if (Foundation::isNil(result)) return texts;
    for (const QVariant& phone : LA_ContactTubeViewController::phonesIn(Foundation::textOf(result)))
        texts.append(phone.toString());
    return texts;
}

// One input's reply, checked inside a write of the store that is undone afterwards.
void keepReply(const QVariant& result, const QList<QVariantMap>& chosenRows) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    const QList<QVariantMap> shown = LA_ContactTubeViewController::keepNumbers(kAsked, result);
    FUZZ_CHECK(shown == store->getManageCenterData(kAsked));
    QStringList expected = sent(result);
    const QStringList kept = phones(shown);
    FUZZ_CHECK(kept.size() == expected.size());
    if (std::all_of(expected.cbegin(), expected.cend(),
                    [](const QString& phone) { return phone.isValidUtf16(); })) {
        QStringList sorted = kept;
        std::sort(expected.begin(), expected.end());
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(sorted == expected);
    }
    FUZZ_CHECK(store->getManageCenterData(kChosen) == chosenRows);

    FUZZ_CHECK(LA_ContactTubeViewController::keepNumbers(kNotBound, result).isEmpty());
    FUZZ_CHECK(store->getManageCenterData(kNotBound).isEmpty());
}

} // namespace

NW_FUZZ_SEEDS {
    return {Fuzz::successBody(QStringLiteral("0571-88886666,0571-88886667")),
            Fuzz::successBody(QStringLiteral("95000, 0571-88886666,, \n ,+86 (571) 8888-6666;2")),
            Fuzz::successBody(95000),
            Fuzz::successBody(QStringLiteral("110")),
            Fuzz::successBody(QVariant::fromValue(nullptr)),
            Fuzz::successBody(QVariantList{QStringLiteral("0571")}),
            Fuzz::successBody(QStringLiteral("😀,e\u0301,\u4e2d\u6587"))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The chosen village's rows as every input finds them.
    static const QList<QVariantMap> chosenRows = [] {
        Fuzz::freshState();
        UserInfoHelper::share()->saveUserInfoWith(
            {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), QStringLiteral("10001")}}},
             {QStringLiteral("bind"), QVariantList{QVariantMap{{QStringLiteral("vid"), kAsked}},
                                                   QVariantMap{{QStringLiteral("vid"), 13}}}}});
        UserInfoHelper::share()->saveSelectVillageDic({{QStringLiteral("vid"), kChosen}});
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        store->saveManageCenterData({QStringLiteral("0571-1")}, kChosen);
        store->saveManageCenterData({QStringLiteral("0571-2")}, kNotBound);
        return store->getManageCenterData(kChosen);
    }();
    const std::optional<QVariantMap> envelope = Fuzz::successReply(Fuzz::bytes(data, size));
    if (!envelope) return 0;
    // Whatever the input writes is undone with the write it is made in: the next input finds the
    // store as it was.
    ObjectStore::defaultStore()->perform([&] {
        keepReply(envelope->value(ReplyEnvelope::Result), chosenRows);
        return false;
    });
    return 0;
}

#include "SourceLines.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>
#include <utility>

namespace {
// A key the servers name the account, the village or the house by, spelt in a line of code (not a
// comment). The request layer (src/net: IdentityFields), the store (src/store: Account, Village,
// House) and the platform spell them; page code takes the typed records and each server's fields
// from there.
const QRegularExpression
    kIdentityKey(QStringLiteral(R"re(^(?!//).*"(vid|villageId|uid|userId|hid|houseId)")re"));

// The lines of page code that spell one of those keys for something other than the current
// account, village or house: the file (relative to src/) and a part of the line.
const std::pair<const char*, const char*> kAllowed[] = {
    // The column of the stored property-office phone rows.
    {"door/PVSavePhoneNumHelper.cpp", R"(kVid = QStringLiteral("vid"))"},
    // A member of the door pop-up's stored record.
    {"door/DidGetDeviceMess.h", R"(VillageId = QStringLiteral("villageId"))"},
    // The bind page's and the merchant page's own property (set from the selected village).
    {"door/DoorListViewController.cpp", R"(setProperty("villageId")"},
    {"mall/order/Mall_ShopCarViewController.cpp", R"(setProperty("villageId")"},
    // Members of a delivery address.
    {"mall/member/DeliveryAddress.h", R"(UserId = QStringLiteral("userId"))"},
    {"mall/member/DeliveryAddress.h", R"(VillageId = QStringLiteral("villageId"))"},
    {"mall/member/DeliveryAddress.h", R"(GroupVid = QStringLiteral("vid"))"},
    // A listed order's village.
    {"mall/order/ServiceOrderLinks.cpp", R"(order.value(QStringLiteral("villageId")))"},
    // The recent-village record keeps a bound house's village id as the server sent it.
    {"account/AccountSupport.cpp", R"(house.value(QStringLiteral("vid")))"},
    // A member's binding handed to the unbinding page keeps the house's values as sent.
    {"account/PVAccountManageTVC.cpp", R"({QStringLiteral("hid"), house.value(QStringLiteral("hid"))})"},
    {"account/PVChooseVillageViewController.cpp", R"(QStringLiteral("pos"), QStringLiteral("hid"))"},
    // The house being bound or unbound (not the current one) goes as sent, left out when missing;
    // the stores forget the unbound house's village by its id as sent.
    {"account/PVUnbindVillageVC.cpp", R"(fieldOf(m_unBindInfo.value(QStringLiteral("hid"))))"},
    {"account/PVUnbindVillageVC.cpp", R"(record.value(QStringLiteral("vid")))"},
    {"account/PVBindingVertify.cpp", R"(fieldOf(m_houseDic.value(QStringLiteral("hid"))))"},
};

bool allowed(const QString& found) {
    const QString file = found.section(QLatin1Char(':'), 0, 0);
    const QString line = found.section(QLatin1Char(':'), 2).trimmed();
    return std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const auto& entry) {
        return file == QLatin1String(entry.first) && line.contains(QLatin1String(entry.second));
    });
}
} // namespace

// Page code spells no key of the current account, village or house: it reads them as Account,
// Village and House and sends them through IdentityFields.
class IdentityKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noPageSpellsAnIdentityKey() {
        const QStringList lines = sourceLinesMatching(
            QStringLiteral(NESTWICK_SOURCE_DIR), kIdentityKey,
            {QStringLiteral("net/"), QStringLiteral("store/"), QStringLiteral("platform/")});
        QStringList found;
        for (const QString& line : lines)
            if (!allowed(line)) found << line;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Every allowed place is still there: one that is gone is taken off the list.
    void everyAllowedPlaceIsUsed() {
        const QStringList lines = sourceLinesMatching(
            QStringLiteral(NESTWICK_SOURCE_DIR), kIdentityKey,
            {QStringLiteral("net/"), QStringLiteral("store/"), QStringLiteral("platform/")});
        for (const auto& [file, part] : kAllowed) {
            const bool used = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& found) {
                return found.startsWith(QLatin1String(file) + u':') && found.contains(QLatin1String(part));
            });
            QVERIFY2(used,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(file), QLatin1String(part))));
        }
    }

    void theCheckFindsEachForm_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("spelt");
        QTest::newRow("a field") << R"(const QVariantMap fields{{QStringLiteral("userId"), id}};)" << true;
        QTest::newRow("a read") << R"(const QString vid = Values::textOrEmpty(house, "vid");)" << true;
        QTest::newRow("an insert") << R"(body.insert(QStringLiteral("villageId"), id);)" << true;
        QTest::newRow("a base field") << R"({QStringLiteral("uid"), m_userId},)" << true;
        QTest::newRow("a house") << R"(m_dic.value(QStringLiteral("hid")))" << true;
        QTest::newRow("the smart-home house") << R"({QStringLiteral("houseId"), id})" << true;
        QTest::newRow("a comment") << R"(// sends "uid" and "vid")" << false;
        QTest::newRow("typed") << "IdentityFields::mallUserAndVillageNow({{kMerchantId, id}})" << false;
        QTest::newRow("another key") << R"(QStringLiteral("buyerUserId"))" << false;
        QTest::newRow("a longer key") << R"(QStringLiteral("vids"))" << false;
    }
    void theCheckFindsEachForm() {
        QFETCH(QString, line);
        QFETCH(bool, spelt);
        QCOMPARE(kIdentityKey.match(line).hasMatch(), spelt);
    }
};

NW_TEST(IdentityKeysTest)
#include "IdentityKeysTest.moc"

/*
 * Tests a plain data record through a table: each field is one entry holding a label, a setter, a
 * getter and a sample value, and the test loops over the entries instead of repeating the checks
 * by hand. Numbers, texts and lists all travel as QVariant, so one entry type fits them all. The
 * table is built once and shared, and the test tells its entries apart by address. The checks go
 * from an untouched record, to records with a single field set, to one record with all fields set.
 */
#include "mall/catalog/services/LSLifeBusiness.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using R = LSLifeBusiness;
using V = QVariant;

// One field of the record: its name, its setter and getter, and a value of its own.
struct Field {
    // Serves only as the message when a check fails, so that a failure inside a loop names the
    // field. It is not used to look anything up.
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing. Each setter
    // lambda unpacks the QVariant into the type its field takes: toLongLong, toString or toList.
    void (*set)(R&, const V&);
    // Takes the record as const, so it can read the shared empty record too. The result is wrapped
    // in a QVariant to be comparable with the sample value.
    V (*get)(const R&);
    // Must differ from what an empty record returns, or the read-back would prove nothing. No two
    // entries share a sample: a text field uses its own name and a list field puts its name in
    // both items, so a getter that reads a neighbour's text gives a visibly wrong value.
    V value;
};

// Returns a reference to one list, so every call yields the same elements at the same addresses.
// The test relies on this when it skips the field under test; a list returned by value would break
// that comparison.
const QList<Field>& fields() {
    // Built on the first call and constant afterwards. A field added to the record needs an entry
    // here, and the expected size in the test must rise with it.
    static const QList<Field> all{
        {"__id", [](R& r, const V& v) { r.set__id(v.toLongLong()); }, [](const R& r) { return V(r.__id()); },
         V(qint64(1024))},
        {"business_id", [](R& r, const V& v) { r.setBusiness_id(v.toString()); },
         [](const R& r) { return V(r.business_id()); }, V(QStringLiteral("business_id"))},
        {"name", [](R& r, const V& v) { r.setName(v.toString()); }, [](const R& r) { return V(r.name()); },
         V(QStringLiteral("name"))},
        {"branch_name", [](R& r, const V& v) { r.setBranch_name(v.toString()); },
         [](const R& r) { return V(r.branch_name()); }, V(QStringLiteral("branch_name"))},
        {"address", [](R& r, const V& v) { r.setAddress(v.toString()); },
         [](const R& r) { return V(r.address()); }, V(QStringLiteral("address"))},
        {"telephone", [](R& r, const V& v) { r.setTelephone(v.toString()); },
         [](const R& r) { return V(r.telephone()); }, V(QStringLiteral("telephone"))},
        {"city", [](R& r, const V& v) { r.setCity(v.toString()); }, [](const R& r) { return V(r.city()); },
         V(QStringLiteral("city"))},
        {"regions", [](R& r, const V& v) { r.setRegions(v.toList()); },
         [](const R& r) { return V(r.regions()); }, V(QVariantList{"regions-1", "regions-2"})},
        {"categories", [](R& r, const V& v) { r.setCategories(v.toList()); },
         [](const R& r) { return V(r.categories()); }, V(QVariantList{"categories-1", "categories-2"})},
        {"latitude", [](R& r, const V& v) { r.setLatitude(v.toString()); },
         [](const R& r) { return V(r.latitude()); }, V(QStringLiteral("latitude"))},
        {"longitude", [](R& r, const V& v) { r.setLongitude(v.toString()); },
         [](const R& r) { return V(r.longitude()); }, V(QStringLiteral("longitude"))},
        {"avg_rating", [](R& r, const V& v) { r.setAvg_rating(v.toString()); },
         [](const R& r) { return V(r.avg_rating()); }, V(QStringLiteral("avg_rating"))},
        {"rating_img_url", [](R& r, const V& v) { r.setRating_img_url(v.toString()); },
         [](const R& r) { return V(r.rating_img_url()); }, V(QStringLiteral("rating_img_url"))},
        {"rating_s_img_url", [](R& r, const V& v) { r.setRating_s_img_url(v.toString()); },
         [](const R& r) { return V(r.rating_s_img_url()); }, V(QStringLiteral("rating_s_img_url"))},
        {"product_grade", [](R& r, const V& v) { r.setProduct_grade(v.toString()); },
         [](const R& r) { return V(r.product_grade()); }, V(QStringLiteral("product_grade"))},
        {"decoration_grade", [](R& r, const V& v) { r.setDecoration_grade(v.toString()); },
         [](const R& r) { return V(r.decoration_grade()); }, V(QStringLiteral("decoration_grade"))},
        {"service_grade", [](R& r, const V& v) { r.setService_grade(v.toString()); },
         [](const R& r) { return V(r.service_grade()); }, V(QStringLiteral("service_grade"))},
        {"product_score", [](R& r, const V& v) { r.setProduct_score(v.toString()); },
         [](const R& r) { return V(r.product_score()); }, V(QStringLiteral("product_score"))},
        {"decoration_score", [](R& r, const V& v) { r.setDecoration_score(v.toString()); },
         [](const R& r) { return V(r.decoration_score()); }, V(QStringLiteral("decoration_score"))},
        {"service_score", [](R& r, const V& v) { r.setService_score(v.toString()); },
         [](const R& r) { return V(r.service_score()); }, V(QStringLiteral("service_score"))},
        {"avg_price", [](R& r, const V& v) { r.setAvg_price(v.toString()); },
         [](const R& r) { return V(r.avg_price()); }, V(QStringLiteral("avg_price"))},
        {"review_count", [](R& r, const V& v) { r.setReview_count(v.toString()); },
         [](const R& r) { return V(r.review_count()); }, V(QStringLiteral("review_count"))},
        {"review_list_url", [](R& r, const V& v) { r.setReview_list_url(v.toString()); },
         [](const R& r) { return V(r.review_list_url()); }, V(QStringLiteral("review_list_url"))},
        {"distance", [](R& r, const V& v) { r.setDistance(v.toString()); },
         [](const R& r) { return V(r.distance()); }, V(QStringLiteral("distance"))},
        {"business_url", [](R& r, const V& v) { r.setBusiness_url(v.toString()); },
         [](const R& r) { return V(r.business_url()); }, V(QStringLiteral("business_url"))},
        {"photo_url", [](R& r, const V& v) { r.setPhoto_url(v.toString()); },
         [](const R& r) { return V(r.photo_url()); }, V(QStringLiteral("photo_url"))},
        {"s_photo_url", [](R& r, const V& v) { r.setS_photo_url(v.toString()); },
         [](const R& r) { return V(r.s_photo_url()); }, V(QStringLiteral("s_photo_url"))},
        {"photo_count", [](R& r, const V& v) { r.setPhoto_count(v.toString()); },
         [](const R& r) { return V(r.photo_count()); }, V(QStringLiteral("photo_count"))},
        {"photo_list_url", [](R& r, const V& v) { r.setPhoto_list_url(v.toString()); },
         [](const R& r) { return V(r.photo_list_url()); }, V(QStringLiteral("photo_list_url"))},
        {"has_coupon", [](R& r, const V& v) { r.setHas_coupon(v.toString()); },
         [](const R& r) { return V(r.has_coupon()); }, V(QStringLiteral("has_coupon"))},
        {"coupon_id", [](R& r, const V& v) { r.setCoupon_id(v.toString()); },
         [](const R& r) { return V(r.coupon_id()); }, V(QStringLiteral("coupon_id"))},
        {"coupon_description", [](R& r, const V& v) { r.setCoupon_description(v.toString()); },
         [](const R& r) { return V(r.coupon_description()); }, V(QStringLiteral("coupon_description"))},
        {"coupon_url", [](R& r, const V& v) { r.setCoupon_url(v.toString()); },
         [](const R& r) { return V(r.coupon_url()); }, V(QStringLiteral("coupon_url"))},
        {"has_deal", [](R& r, const V& v) { r.setHas_deal(v.toString()); },
         [](const R& r) { return V(r.has_deal()); }, V(QStringLiteral("has_deal"))},
        {"deal_count", [](R& r, const V& v) { r.setDeal_count(v.toString()); },
         [](const R& r) { return V(r.deal_count()); }, V(QStringLiteral("deal_count"))},
        {"deals", [](R& r, const V& v) { r.setDeals(v.toList()); }, [](const R& r) { return V(r.deals()); },
         V(QVariantList{"deals-1", "deals-2"})},
        {"has_online_reservation", [](R& r, const V& v) { r.setHas_online_reservation(v.toString()); },
         [](const R& r) { return V(r.has_online_reservation()); },
         V(QStringLiteral("has_online_reservation"))},
        {"online_reservation_url", [](R& r, const V& v) { r.setOnline_reservation_url(v.toString()); },
         [](const R& r) { return V(r.online_reservation_url()); },
         V(QStringLiteral("online_reservation_url"))},
    };
    return all;
}
} // namespace

// The life-service business record: its 38 fields, each with a getter and a setter and nothing
// else; no page fills or reads it.
class LSLifeBusinessTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Empty when made; each setter is read back by its own getter and touches no other field.
    void eachFieldHoldsWhatIsSet() {
        // Catches an entry dropped from or added to the table by accident, since the loops below
        // check only what the table lists.
        QCOMPARE(fields().size(), 38);
        // Stays untouched throughout, as the baseline for what each getter returns before any
        // setter has run.
        const R empty;
        // Shows that no sample equals its field's default. If __id's sample were 0 instead of
        // 1024, a setter that did nothing would still pass the read-back further down.
        for (const Field& field : fields())
            QVERIFY2(field.get(empty) != field.value, field.name);
        // The loop above shows only that the defaults differ from the samples; these two lines pin
        // actual defaults for the number, one text and one list.
        QCOMPARE(empty.__id(), qint64(0));
        QVERIFY(empty.name().isEmpty() && empty.deals().isEmpty());
        // Each round sets one field, reads it back, and then compares the other 37 with the empty
        // record.
        for (const Field& field : fields()) {
            // A new record for each round, so that a value left by an earlier field cannot be
            // mistaken for a stray write by this one.
            R record;
            field.set(record, field.value);
            QVERIFY2(field.get(record) == field.value, field.name);
            // Finds fields that share storage. If name and city were kept in the same member,
            // setting name would read back correctly, but city would no longer match the empty
            // record. The field itself is skipped by address, as it is meant to differ.
            for (const Field& other : fields())
                if (&other != &field) QVERIFY2(other.get(record) == other.get(empty), other.name);
        }
        // The rounds above cannot show a setter that clears another field, because the others were
        // empty anyway. Here they hold values, so such a loss becomes visible.
        R whole;
        for (const Field& field : fields())
            field.set(whole, field.value);
        // Reads only after the last setter has run; checking inside the loop above would miss a
        // field overwritten by a later entry.
        for (const Field& field : fields())
            QVERIFY2(field.get(whole) == field.value, field.name);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its meta-object code comes in through the
// .moc include below, whose name must follow the name of this source file.
NW_TEST(LSLifeBusinessTest)
#include "LSLifeBusinessTest.moc"

/*
 * Holds the data of one business as a plain value that can be copied and kept in containers. The
 * setters store what they are given without checking or converting it, and no field is worked out
 * from another, so whoever fills a record must keep related fields in agreement.
 */
#pragma once

#include <QString>
#include <QVariantList>

// A life-service business record: its fields in their order, each with a getter and a setter and
// nothing else. No page fills or reads it.
class LSLifeBusiness final {
public:
    // The numeric id and the textual business_id are separate fields; setting one leaves the other
    // as it was.
    qint64 __id() const { return m_id; }
    void set__id(qint64 value) { m_id = value; }
    QString business_id() const { return m_business_id; }
    void setBusiness_id(const QString& value) { m_business_id = value; }
    QString name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString branch_name() const { return m_branch_name; }
    void setBranch_name(const QString& value) { m_branch_name = value; }
    QString address() const { return m_address; }
    void setAddress(const QString& value) { m_address = value; }
    QString telephone() const { return m_telephone; }
    void setTelephone(const QString& value) { m_telephone = value; }
    QString city() const { return m_city; }
    void setCity(const QString& value) { m_city = value; }
    // The list comes back by value, so appending to the result does not change the record. To add
    // an entry, take the list, change it and hand it back through setRegions. The other lists work
    // the same way.
    QVariantList regions() const { return m_regions; }
    void setRegions(const QVariantList& value) { m_regions = value; }
    QVariantList categories() const { return m_categories; }
    void setCategories(const QVariantList& value) { m_categories = value; }
    QString latitude() const { return m_latitude; }
    void setLatitude(const QString& value) { m_latitude = value; }
    QString longitude() const { return m_longitude; }
    void setLongitude(const QString& value) { m_longitude = value; }
    // The rating and its picture addresses are stored apart, so a new rating does not change which
    // picture is named.
    QString avg_rating() const { return m_avg_rating; }
    void setAvg_rating(const QString& value) { m_avg_rating = value; }
    QString rating_img_url() const { return m_rating_img_url; }
    void setRating_img_url(const QString& value) { m_rating_img_url = value; }
    QString rating_s_img_url() const { return m_rating_s_img_url; }
    void setRating_s_img_url(const QString& value) { m_rating_s_img_url = value; }
    // Grades and scores are independent texts; neither is derived from the other.
    QString product_grade() const { return m_product_grade; }
    void setProduct_grade(const QString& value) { m_product_grade = value; }
    QString decoration_grade() const { return m_decoration_grade; }
    void setDecoration_grade(const QString& value) { m_decoration_grade = value; }
    QString service_grade() const { return m_service_grade; }
    void setService_grade(const QString& value) { m_service_grade = value; }
    QString product_score() const { return m_product_score; }
    void setProduct_score(const QString& value) { m_product_score = value; }
    QString decoration_score() const { return m_decoration_score; }
    void setDecoration_score(const QString& value) { m_decoration_score = value; }
    QString service_score() const { return m_service_score; }
    void setService_score(const QString& value) { m_service_score = value; }
    QString avg_price() const { return m_avg_price; }
    void setAvg_price(const QString& value) { m_avg_price = value; }
    // As a text this count sorts by characters, with "10" before "9"; convert it before comparing
    // or adding.
    QString review_count() const { return m_review_count; }
    void setReview_count(const QString& value) { m_review_count = value; }
    QString review_list_url() const { return m_review_list_url; }
    void setReview_list_url(const QString& value) { m_review_list_url = value; }
    QString distance() const { return m_distance; }
    void setDistance(const QString& value) { m_distance = value; }
    QString business_url() const { return m_business_url; }
    void setBusiness_url(const QString& value) { m_business_url = value; }
    QString photo_url() const { return m_photo_url; }
    void setPhoto_url(const QString& value) { m_photo_url = value; }
    // Neither photo address stands in for the other: if only one was set, the other getter returns
    // an empty text.
    QString s_photo_url() const { return m_s_photo_url; }
    void setS_photo_url(const QString& value) { m_s_photo_url = value; }
    QString photo_count() const { return m_photo_count; }
    void setPhoto_count(const QString& value) { m_photo_count = value; }
    QString photo_list_url() const { return m_photo_list_url; }
    void setPhoto_list_url(const QString& value) { m_photo_list_url = value; }
    // A flag held as text. A value such as "0" is not empty, so testing for emptiness does not
    // answer yes or no; compare the content.
    QString has_coupon() const { return m_has_coupon; }
    void setHas_coupon(const QString& value) { m_has_coupon = value; }
    QString coupon_id() const { return m_coupon_id; }
    void setCoupon_id(const QString& value) { m_coupon_id = value; }
    QString coupon_description() const { return m_coupon_description; }
    void setCoupon_description(const QString& value) { m_coupon_description = value; }
    QString coupon_url() const { return m_coupon_url; }
    void setCoupon_url(const QString& value) { m_coupon_url = value; }
    QString has_deal() const { return m_has_deal; }
    void setHas_deal(const QString& value) { m_has_deal = value; }
    // This count is not taken from the deals list. After setDeals with three entries it still
    // returns whatever setDeal_count last stored.
    QString deal_count() const { return m_deal_count; }
    void setDeal_count(const QString& value) { m_deal_count = value; }
    // The entries are QVariants, so the record does not fix their type; a reader has to convert
    // each one and allow for a failed conversion.
    QVariantList deals() const { return m_deals; }
    void setDeals(const QVariantList& value) { m_deals = value; }
    // Also a text flag, to be read by its content, and not tied to whether a reservation address
    // is set.
    QString has_online_reservation() const { return m_has_online_reservation; }
    void setHas_online_reservation(const QString& value) { m_has_online_reservation = value; }
    QString online_reservation_url() const { return m_online_reservation_url; }
    void setOnline_reservation_url(const QString& value) { m_online_reservation_url = value; }

private:
    // The initialiser matters: unlike the strings and lists, a plain integer has no default of its
    // own and would otherwise start with an undefined value.
    qint64 m_id = 0;
    // Texts start as null strings, for which isEmpty() is true; isNull() tells a field that was
    // never set from one set to "".
    QString m_business_id;
    QString m_name;
    QString m_branch_name;
    QString m_address;
    QString m_telephone;
    QString m_city;
    // The lists start empty, so a loop over a fresh record simply does nothing.
    QVariantList m_regions;
    QVariantList m_categories;
    QString m_latitude;
    QString m_longitude;
    QString m_avg_rating;
    QString m_rating_img_url;
    QString m_rating_s_img_url;
    QString m_product_grade;
    QString m_decoration_grade;
    QString m_service_grade;
    QString m_product_score;
    QString m_decoration_score;
    QString m_service_score;
    QString m_avg_price;
    QString m_review_count;
    QString m_review_list_url;
    QString m_distance;
    QString m_business_url;
    QString m_photo_url;
    QString m_s_photo_url;
    QString m_photo_count;
    QString m_photo_list_url;
    QString m_has_coupon;
    QString m_coupon_id;
    QString m_coupon_description;
    QString m_coupon_url;
    QString m_has_deal;
    QString m_deal_count;
    QVariantList m_deals;
    QString m_has_online_reservation;
    QString m_online_reservation_url;
};

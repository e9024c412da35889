#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class Reachability;
class ScrollView;
class ViewController;

// The mall's shared state object: a notice board that pages write before opening the next page,
// and a box of small utilities the mall pages share. One instance (defaultHelper); the service
// records of getMutableArray are instances of their own.
//
// Every value starts empty (texts null, numbers invalid, flags false, the integer 0, containers
// empty), is kept only in memory and stays until a page overwrites it. A reader must accept an
// empty value: a null title, no activity, no product type.
//
// Types: texts are QString, number objects QVariant (invalid when unset), the image view a
// QPointer<QLabel> (held, not owned: it reads as nullptr once the label is gone), the mutable
// dictionary and array QVariantMap and QVariantList.
class LSRequestObj : public QObject {
    Q_OBJECT
public:
    using Records = QList<std::shared_ptr<LSRequestObj>>;

    // The number callPhone(page) dials: the operator's service line.
    static constexpr const char* kServiceNumber = "4006-518-518";
    // The public host whose reachability IsEnableIntent reads (no request is ever sent to it).
    static constexpr const char* kInternetProbeHost = "www.example.com";
    // What the mall pages show when IsEnableIntent answers no.
    static constexpr const char* kNoNetworkText = "您的手机暂时无网络";
    // Where getMutableArray keeps the last service list it read.
    static constexpr const char* kMoreGoBackKey = "moreGoBack";

    explicit LSRequestObj(QObject* parent = nullptr);
    ~LSRequestObj() override;

    static LSRequestObj* defaultHelper();

    // --- Notice board ---------------------------------------------------------------------------

    // In the order the mall pages declared them.
    // A service record: its id (set on no record), area, name and type (getMutableArray fills
    // the last three).
    QString serverId() const { return m_serverId; }
    void setServerId(const QString& value) { m_serverId = value; }
    QString serarea() const { return m_serarea; }
    void setSerarea(const QString& value) { m_serarea = value; }
    QString serverName() const { return m_serverName; }
    void setServerName(const QString& value) { m_serverName = value; }
    QString serverType() const { return m_serverType; }
    void setServerType(const QString& value) { m_serverType = value; }
    // Held for the pages; none sets or reads it.
    QString type() const { return m_type; }
    void setType(const QString& value) { m_type = value; }
    // Title of the next page: the customised-service order page takes it as its title when it
    // loads (no page sets it).
    QString titleName() const { return m_titleName; }
    void setTitleName(const QString& value) { m_titleName = value; }
    // Activity whose products the product list shows.
    QString activitiesId() const { return m_activitiesId; }
    void setActivitiesId(const QString& value) { m_activitiesId = value; }
    // Held; no page sets or reads these three.
    QString stringID() const { return m_stringID; }
    void setStringID(const QString& value) { m_stringID = value; }
    QVariant commentCount() const { return m_commentCount; }
    void setCommentCount(const QVariant& value) { m_commentCount = value; }
    QString stringName() const { return m_stringName; }
    void setStringName(const QString& value) { m_stringName = value; }
    // Held; no page sets or reads it.
    QVariant nnn() const { return m_nnn; }
    void setNnn(const QVariant& value) { m_nnn = value; }
    // The image view of the product being opened; the full-screen image viewer clears it.
    QLabel* image() const { return m_image; }
    void setImage(QLabel* value) { m_image = value; }
    // "2" once the home tab has been on screen (it sets it each time it appears).
    QString more() const { return m_more; }
    void setMore(const QString& value) { m_more = value; }
    // Held; no page sets or reads these two.
    QString orderType() const { return m_orderType; }
    void setOrderType(const QString& value) { m_orderType = value; }
    QString shopImages() const { return m_shopImages; }
    void setShopImages(const QString& value) { m_shopImages = value; }
    // Name and id of the product the mall home page opens, set just before it opens it.
    QString shopName() const { return m_shopName; }
    void setShopName(const QString& value) { m_shopName = value; }
    QString shopID() const { return m_shopID; }
    void setShopID(const QString& value) { m_shopID = value; }
    // Image address of the product being opened.
    QString shopUrl() const { return m_shopUrl; }
    void setShopUrl(const QString& value) { m_shopUrl = value; }
    // Held; no page sets or reads these six.
    QString shopGoAddress() const { return m_shopGoAddress; }
    void setShopGoAddress(const QString& value) { m_shopGoAddress = value; }
    QString shopCount() const { return m_shopCount; }
    void setShopCount(const QString& value) { m_shopCount = value; }
    QString money() const { return m_money; }
    void setMoney(const QString& value) { m_money = value; }
    QString serviceAddress() const { return m_serviceAddress; }
    void setServiceAddress(const QString& value) { m_serviceAddress = value; }
    QString ented() const { return m_ented; }
    void setEnted(const QString& value) { m_ented = value; }
    QString notiTitle() const { return m_notiTitle; }
    void setNotiTitle(const QString& value) { m_notiTitle = value; }
    // Swipe-back pops to the root page when set; every push clears it.
    bool isToRootViewController() const { return m_isToRootViewController; }
    void setIsToRootViewController(bool value) { m_isToRootViewController = value; }
    // Held; no page sets or reads these three.
    QVariantMap addressDic() const { return m_addressDic; }
    void setAddressDic(const QVariantMap& value) { m_addressDic = value; }
    // Images left after a deletion in the full-screen image viewer.
    QVariantList imagesArray() const { return m_imagesArray; }
    void setImagesArray(const QVariantList& value) { m_imagesArray = value; }
    // Held; no page sets or reads these two.
    QString orderId() const { return m_orderId; }
    void setOrderId(const QString& value) { m_orderId = value; }
    QString isBootDefault() const { return m_isBootDefault; }
    void setIsBootDefault(const QString& value) { m_isBootDefault = value; }
    // Category code and title of the product list page.
    QString productType() const { return m_productType; }
    void setProductType(const QString& value) { m_productType = value; }
    QString productTypeName() const { return m_productTypeName; }
    void setProductTypeName(const QString& value) { m_productTypeName = value; }
    // Held; no page sets or reads these three.
    QString shopCategory() const { return m_shopCategory; }
    void setShopCategory(const QString& value) { m_shopCategory = value; }
    bool isBackButton() const { return m_isBackButton; }
    void setIsBackButton(bool value) { m_isBackButton = value; }
    QString isOrderGoing() const { return m_isOrderGoing; }
    void setIsOrderGoing(const QString& value) { m_isOrderGoing = value; }
    // Held; no page sets or reads it.
    qint64 remainTime() const { return m_remainTime; }
    void setRemainTime(qint64 value) { m_remainTime = value; }
    // Cleared by the customised-service order page when it goes.
    QString stringWithAddProperty() const { return m_stringWithAddProperty; }
    void setStringWithAddProperty(const QString& value) { m_stringWithAddProperty = value; }
    // Held; no page sets or reads it.
    QString LifeMemberCommunityId() const { return m_LifeMemberCommunityId; }
    void setLifeMemberCommunityId(const QString& value) { m_LifeMemberCommunityId = value; }
    // The bottom bar slides back in at once (no animation) when a tab's root page appears.
    bool isNoAnimation() const { return m_isNoAnimation; }
    void setIsNoAnimation(bool value) { m_isNoAnimation = value; }

    // --- Utilities ----------------------------------------------------------------------------

    // A reply array with the null values of its dictionaries replaced by "" (first level of each
    // element only; elements that are not dictionaries are kept as they are). Anything but an
    // array gives an invalid QVariant. The mall REST helpers clean every array reply with it.
    static QVariant removeEmptys(const QVariant& array);
    // Display length: 2 for every wide character (CJK ideograph, full-width form, Chinese
    // punctuation), 1 for any other UTF-16 unit.
    static int getLength(const QString& text);
    // Whether every UTF-16 unit is a common CJK ideograph (U+4E00..U+9FA5); true for "".
    static bool isChinese(const QString& text);
    // The size scaled to the key window's width, keeping its aspect ratio. A size without width
    // gives height 0.
    static QSizeF exchangeSize(const QSizeF& size);
    // The one-button alert "提示" / text / "确定", over whatever is on screen in the key window.
    static void showAlertViewWith(const QString& text);
    // Lowers the icon's badge number by n (below 0 too: the icon then shows no badge).
    static void removeForBadge(qint64 n);

    // Whether the internet is reachable over Wi-Fi or the mobile network.
    bool IsEnableIntent();
    // "%d时%d分%d秒" of a number of seconds; "" for 0 and less.
    QString getRemainingTime(qint64 seconds) const;
    // Ends the refreshing of the list's pull-to-refresh header and load-more footer (a footer
    // out of data stays so). The page index is not used.
    void endRef(ScrollView* list, int pageIndex);
    // Asks the dialer to call the operator's service number, or the given number. The page is
    // where the call was asked from; it is not needed here. A blank number calls nobody.
    void callPhone(ViewController* page);
    void callPhone(ViewController* page, const QString& phoneNumber);
    // The service records of a reply {"s": "0", "doc": [...]}: the list is also stored under
    // "moreGoBack". Any other text (another "s", not JSON, no "doc" array) shows the alert
    // "服务器故障" and gives no list.
    std::optional<Records> getMutableArray(const QString& json);

private:
    QString m_serverId;
    QString m_serarea;
    QString m_serverName;
    QString m_serverType;
    QString m_type;
    QString m_titleName;
    QString m_activitiesId;
    QString m_stringID;
    QVariant m_commentCount;
    QString m_stringName;
    QVariant m_nnn;
    QPointer<QLabel> m_image;
    QString m_more;
    QString m_orderType;
    QString m_shopImages;
    QString m_shopName;
    QString m_shopID;
    QString m_shopUrl;
    QString m_shopGoAddress;
    QString m_shopCount;
    QString m_money;
    QString m_serviceAddress;
    QString m_ented;
    QString m_notiTitle;
    bool m_isToRootViewController = false;
    QVariantMap m_addressDic;
    QVariantList m_imagesArray;
    QString m_orderId;
    QString m_isBootDefault;
    QString m_productType;
    QString m_productTypeName;
    QString m_shopCategory;
    bool m_isBackButton = false;
    QString m_isOrderGoing;
    qint64 m_remainTime = 0;
    QString m_stringWithAddProperty;
    QString m_LifeMemberCommunityId;
    bool m_isNoAnimation = false;

    QPointer<Reachability> m_internetReachability; // made on first use
};

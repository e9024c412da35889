#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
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
// array a QVariantList.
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

    // --- Notice board -------------------------------------------------------------------------

    // A service record: area, name and type (getMutableArray fills them).
    QString serarea() const { return m_serarea; }
    void setSerarea(const QString& value) { m_serarea = value; }
    QString serverName() const { return m_serverName; }
    void setServerName(const QString& value) { m_serverName = value; }
    QString serverType() const { return m_serverType; }
    void setServerType(const QString& value) { m_serverType = value; }
    // Activity whose products the product list shows.
    QString activitiesId() const { return m_activitiesId; }
    void setActivitiesId(const QString& value) { m_activitiesId = value; }
    // The image view of the product being opened; the full-screen image viewer clears it.
    QLabel* image() const { return m_image; }
    void setImage(QLabel* value) { m_image = value; }
    // Image address of the product being opened.
    QString shopUrl() const { return m_shopUrl; }
    void setShopUrl(const QString& value) { m_shopUrl = value; }
    // Swipe-back pops to the root page when set; every push clears it.
    bool isToRootViewController() const { return m_isToRootViewController; }
    void setIsToRootViewController(bool value) { m_isToRootViewController = value; }
    // Images left after a deletion in the full-screen image viewer.
    QVariantList imagesArray() const { return m_imagesArray; }
    void setImagesArray(const QVariantList& value) { m_imagesArray = value; }
    // Category code and title of the product list page.
    QString productType() const { return m_productType; }
    void setProductType(const QString& value) { m_productType = value; }
    QString productTypeName() const { return m_productTypeName; }
    void setProductTypeName(const QString& value) { m_productTypeName = value; }
    qint64 remainTime() const { return m_remainTime; }
    void setRemainTime(qint64 value) { m_remainTime = value; }
    QString stringWithAddProperty() const { return m_stringWithAddProperty; }
    void setStringWithAddProperty(const QString& value) { m_stringWithAddProperty = value; }
    // The bottom bar slides back in at once (no animation) when a tab's root page appears.
    bool isNoAnimation() const { return m_isNoAnimation; }
    void setIsNoAnimation(bool value) { m_isNoAnimation = value; }

    // --- Utilities ----------------------------------------------------------------------------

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
    QString m_serarea;
    QString m_serverName;
    QString m_serverType;
    QString m_activitiesId;
    QPointer<QLabel> m_image;
    QString m_shopUrl;
    bool m_isToRootViewController = false;
    QVariantList m_imagesArray;
    QString m_productType;
    QString m_productTypeName;
    qint64 m_remainTime = 0;
    QString m_stringWithAddProperty;
    bool m_isNoAnimation = false;

    QPointer<Reachability> m_internetReachability; // made on first use
};

#pragma once

#include "platform/foundation/LatestRequest.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/views/ImageBrowser.h"
#include "platform/ui/views/PageControl.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The merchant tab of a life-service merchant's page ("CS_storeDetailViewController" of
// "CommunityService", embedded by the merchant page through the segue "toStoreDetail"): the
// merchant's pictures (a paging strip with a page indicator; a tap opens them full-screen), name,
// service categories, rating stars, phone (a tap on it calls), service hours and introduction.
// It loads the merchant ("ci/merchant/servicemerchant/api/load/one") as soon as its view loads and
// tells its opener through `block` whether that worked and which notices the merchant has.
//
// Object names for tests: "storeImageVIew", "padgeControll", "storeNameLabel", "serviceTypeLabel",
// "typeView", "starImageView_1" ... "starImageView_5" (each with its picture's name in the
// property "imageName"), "phoneLabel", "phoneButton", "makeTimeLable", "storeNoticeLabel".
class CS_storeDetailViewController final : public PVBaseViewController,
                                           public ScrollViewDelegate,
                                           public ImageBrowserDelegate {
    Q_OBJECT
public:
    static inline const QString kPath = QStringLiteral("ci/merchant/servicemerchant/api/load/one");
    static inline const QString kPlaceholder = QStringLiteral("shanghuXiangPlayHImg");
    static inline const QString kNoCategory = QStringLiteral("没有类别信息");
    static constexpr int kTypeViewHeight = 40; // the category area's height in the layout
    static constexpr int kFullScreenHeight = 275;

    // (success, the notices): (true, the notices) after a merchant arrived, (false, none) when
    // the request failed or was refused.
    using Block = std::function<void(bool success, const std::optional<QStringList>& notices)>;

    explicit CS_storeDetailViewController(QObject* parent = nullptr);

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }
    Block block() const { return m_block; }
    void setBlock(Block block) { m_block = std::move(block); }
    QVariantMap mDic() const { return m_mDic; }
    QStringList imageArr() const { return m_imageArr; }
    QStringList categoryArr() const { return m_categoryArr; }

    void loadData();
    // Another merchant on the page that shows one already: nothing of the last one stays (its
    // pictures, name, categories, stars, phone, hours, introduction), a load of the last one still
    // out is dropped, and the new one loads.
    void showMerchant(const QString& storeId);
    // The id is not read: the request always takes storeId.
    void getStoreDetailWithId(const QString& storeId);
    void setUpStoreInfoWithArr(const QStringList& images);
    void drawCommentStare(double rating);
    void callPhoneAction(QObject* sender);
    // Opens the pictures full-screen at the indicator's page.
    void didSelect();
    void renovateContent(qreal x, qreal y) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    ScrollView* storeImageVIew() const { return m_storeImageVIew; }
    PageControl* padgeControll() const { return m_padgeControll; }
    QLabel* storeNameLabel() const { return m_storeNameLabel; }
    QLabel* serviceTypeLabel() const { return m_serviceTypeLabel; }
    int typeViewHeight() const { return m_typeViewHeight; }
    QList<QLabel*> starImageViews() const;
    QLabel* phoneLabel() const { return m_phoneLabel; }
    QLabel* makeTimeLable() const { return m_makeTimeLable; }
    QLabel* storeNoticeLabel() const { return m_storeNoticeLabel; }
    QPushButton* phoneButton() const { return m_phoneButton; }

    // The picture addresses of a "detailImg" value (see the reply rules in the .cpp).
    static QStringList pictureAddresses(const QVariant& detailImg);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void reply(const QVariant& reply);
    void failed();
    void layoutBelowTypeView();
    void clearShown();
    static void setStar(QLabel* star, const QString& name);

    QString m_storeId;
    Block m_block;
    LatestRequest m_detailRequest; // the newest load: a reply for a merchant no longer shown is dropped
    QVariantMap m_mDic;
    QStringList m_imageArr;
    QStringList m_categoryArr;
    int m_typeViewHeight = kTypeViewHeight;

    QPointer<ScrollView> m_scrollView;
    QPointer<ScrollView> m_storeImageVIew;
    QPointer<PageControl> m_padgeControll;
    QPointer<QLabel> m_storeNameLabel;
    QPointer<QWidget> m_typeView;
    QPointer<QLabel> m_serviceTypeLabel;
    QPointer<QWidget> m_lowerPart;
    QList<QPointer<QLabel>> m_stars;
    QPointer<QLabel> m_phoneLabel;
    QPointer<QPushButton> m_phoneButton;
    QPointer<QLabel> m_makeTimeLable;
    QPointer<QLabel> m_storeNoticeLabel;
};

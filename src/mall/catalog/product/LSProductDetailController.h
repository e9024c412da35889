#pragma once

#include "shell/LSBaseViewController.h"
#include "ui/DownSheetDelegate.h"
#include "ui/Item.h"
#include "ui/PicAndTextActionSheet.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>

class LSCartButton;
class LSShopViewController;
class QAbstractButton;
class QLabel;
class QPushButton;
class ScrollView;

// The page of a product's detail pictures: the pictures one under another at full width, in the
// order the product gives them (each placed once it has loaded, sized to keep its aspect ratio; a
// picture that fails takes no place), under a see-through navigation bar. Its bottom bar repeats
// the product page's purchase state each time the page is about to appear and hands add to cart,
// buy now and similar goods back to the product page; calling the merchant is its own.
//
// Object names for tests: "imgScrollView", "bottomView", "addToCarView", "addToCartBtn",
// "buyBtnView", "buyBtn", "nowBuyLable", "lineCallView", "callButton", "productStatusLab",
// "willBeginImg", the pictures "detailPicture"; the bar items "detailBack" and "detailCart".
class LSProductDetailController final : public LSBaseViewController, public DownSheetDelegate {
    Q_OBJECT
public:
    static inline const QString kPlaceholder = QStringLiteral("moren_detail");
    static constexpr int kBottomHeight = 50;
    static constexpr int kStripFoot = 20;

    explicit LSProductDetailController(QObject* parent = nullptr);
    ~LSProductDetailController() override;

    QStringList imageUrls() const { return m_imageUrls; }
    void setImageUrls(const QStringList& urls) { m_imageUrls = urls; }
    QString telNum() const { return m_telNum; }
    void setTelNum(const QString& number) { m_telNum = number; }
    LSShopViewController* shopDetail() const { return m_shopDetail; }
    void setShopDetail(LSShopViewController* page) { m_shopDetail = page; }
    QString productId() const { return m_productId; }
    void setProductId(const QString& id) { m_productId = id; }
    QString activitId() const { return m_activitId; }
    void setActivitId(const QString& id) { m_activitId = id; }

    // Mirrors the product page's bar; places the pictures the first time.
    void initViews();
    void addToCart(QAbstractButton* sender);
    void buyAction(QAbstractButton* sender);
    void showOtherProducts(QAbstractButton* sender);
    void askOnline(QAbstractButton* sender);
    void didSelectIndex(qint64 index) override;
    void popAction(QAbstractButton* sender = nullptr);

    QList<Item> listData() const { return m_listData; }
    PicAndTextActionSheet* sheet() const { return m_sheet; }
    ScrollView* imgScrollView() const { return m_imgScrollView; }
    QWidget* bottomView() const { return m_bottomView; }
    QWidget* addToCarView() const { return m_addToCarView; }
    QPushButton* addToCartBtn() const { return m_addToCartBtn; }
    QWidget* buyBtnView() const { return m_buyBtnView; }
    QPushButton* buyBtn() const { return m_buyBtn; }
    QLabel* nowBuyLable() const { return m_nowBuyLable; }
    QWidget* lineCallView() const { return m_lineCallView; }
    QLabel* productStatusLab() const { return m_productStatusLab; }
    QLabel* willBeginImg() const { return m_willBeginImg; }
    // The picture views in the order of imageUrls.
    QList<QLabel*> pictures() const;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void buildBottom();
    void mirrorBar();
    void turnToSameType();
    void placePictures();
    void pictureArrived(int index, const QImage& image);
    void layoutPictures();
    void showFiveControls(bool shown);

    QStringList m_imageUrls;
    QString m_telNum;
    // The product page stays below this page on the navigation stack, which owns both.
    QPointer<LSShopViewController> m_shopDetail;
    QString m_productId;
    QString m_activitId;
    QList<Item> m_listData;
    QPointer<PicAndTextActionSheet> m_sheet;
    bool m_picturesPlaced = false;
    bool m_turnedToSameType = false;
    QList<QPointer<QLabel>> m_pictures;
    QList<QSize> m_sizes; // by position; invalid until the picture has loaded

    QPointer<ScrollView> m_imgScrollView;
    QPointer<QWidget> m_bottomView;
    QPointer<QWidget> m_addToCarView;
    QPointer<QPushButton> m_addToCartBtn;
    QPointer<QWidget> m_buyBtnView;
    QPointer<QPushButton> m_buyBtn;
    QPointer<QLabel> m_nowBuyLable;
    QPointer<QWidget> m_lineCallView;
    QPointer<QPushButton> m_callButton;
    QPointer<QLabel> m_productStatusLab;
    QPointer<QLabel> m_willBeginImg;
    QPointer<LSCartButton> m_cartButton;
};

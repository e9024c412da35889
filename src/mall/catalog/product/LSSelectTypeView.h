#pragma once

#include "platform/foundation/Money.h"
#include "platform/ui/controls/MenuView.h"
#include "platform/ui/navigation/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QVariantMap>
#include <functional>

class CartChangeGate;
class SelectTypeDetailPage;

// The bottom sheet on which a resident picks one value of each of a product's value groups, sees
// the price, stock and picture of the stock-keeping entry they match, sets a quantity, and puts
// the product into the cart or buys it at once. LSActionView makes and shows it; the sheet never
// shows itself.
//
// Two variants: the in-list sheet (isShowInList, opened from product rows; add to cart only; the
// result goes to selectTypeBlock) and the detail sheet (opened by the product page, which it reads
// and writes through SelectTypeDetailPage; add to cart, buy now or similar goods, or the state of
// the product's activity). In edit mode (isEdit, which no page turns on) add to cart changes the
// quantity of an existing cart line on the mall REST server.
//
// The sheet builds its content once, at the host's first layout. The three white panels lie below
// a band of kOverhang points in which the product picture stands out above the title panel; the
// sheet's mask is the panels and the picture, so a tap beside the picture is a tap outside.
//
// Object names for tests: "closeButton", "minusButton", "plusButton", "countField",
// "addCartButton" (the in-list button, or the left half), "rightButton" (the detail sheet's right
// half), "titileView", "middleView", "bottomView"; the labels and value buttons by their tags.
class LSSelectTypeView final : public MenuView {
    Q_OBJECT
public:
    using SelectTypeBlock = std::function<void(qint64 count, const QVariantMap& result)>;

    static constexpr int kChoiceLabelTag = 12300;
    static constexpr int kPriceLabelTag = 12301;
    static constexpr int kPictureTag = 12302;
    static constexpr int kStockLabelTag = 12303;
    static constexpr int kLimitLabelTag = 12304;
    static constexpr int kStatusLabelTag = 12305;
    // The button of value `value` of group `group`.
    static constexpr int valueTag(int group, int value) { return group * 100 + value + 10; }

    // The price label at (141, 30), wide enough for a price of a thousand yuan ("￥1099.90" in bold
    // 17), wider for a longer one; the stock label 10 points after it.
    static constexpr int kPriceX = 141;
    static constexpr int kPriceWidth = 100;
    static constexpr int kPriceStockGap = 10;
    static constexpr int kStockX = kPriceX + kPriceWidth + kPriceStockGap;
    static constexpr int kOverhang = 20;
    static constexpr int kTitleHeight = 111;
    static constexpr int kMiddleHeight = 214;
    static constexpr int kListBarHeight = 50;
    static constexpr int kDetailBarHeight = 44;
    static constexpr int kMaxQuantity = 99;
    static constexpr double kToastSeconds = 0.75;
    static constexpr double kErrorSeconds = 1.5;

    static inline const QString kChooseSpec = QStringLiteral("请选择商品规格");
    static inline const QString kNoStock = QStringLiteral("库存不足");
    static inline const QString kNoSuchEntry = QStringLiteral("该规格无货");
    static inline const QString kDone = QStringLiteral("操作成功");
    static inline const QString kNetworkError = QStringLiteral("网络异常");
    static inline const QString kDataError = QStringLiteral("数据异常");

    explicit LSSelectTypeView(QWidget* parent = nullptr);
    ~LSSelectTypeView() override;

    QVariantMap data() const { return m_data; }
    void setData(const QVariantMap& data) { m_data = data; }
    ViewController* shopCtrl() const { return m_shopCtrl; }
    void setShopCtrl(ViewController* page) { m_shopCtrl = page; }
    bool isShowInList() const { return m_isShowInList; }
    void setIsShowInList(bool inList) { m_isShowInList = inList; }
    bool isEdit() const { return m_isEdit; }
    void setIsEdit(bool edit) { m_isEdit = edit; }
    SelectTypeBlock selectTypeBlock() const { return m_selectTypeBlock; }
    void setSelectTypeBlock(SelectTypeBlock block) { m_selectTypeBlock = std::move(block); }

    QVariantMap selectedSp() const { return m_selectedSp; }
    // The entry of the last successful match; restored when a choice matches nothing.
    QVariantMap lastSelectSp() const { return m_lastSelectSp; }
    Money addCartedProductPrice() const { return m_addCartedProductPrice; }
    QLineEdit* productCountTf() const { return m_productCountTf; }
    QWidget* titileView() const { return m_titileView; }
    QScrollArea* middleView() const { return m_middleView; }
    QWidget* bottomView() const { return m_bottomView; }
    // The value buttons, group by group.
    QList<QPushButton*> valueButtons() const;

    void layoutSubviews() override;
    void configViewWithData(const QVariantMap& data);
    void configViewWithData(const QVariantMap& data, bool isTimeLimit);

    void selectAction(QPushButton* button);
    void reduceProdcutCount();
    void plusProdcutCount();
    void closeSlectView();
    void dissmissView() override;
    void storeDatas();
    void showSameType();

    void clickAddCart();
    void clickBuy();
    void modifyProductQuantity(qint64 quantity, const QPointer<CartChangeGate>& gate);

    // Fade the sheet out over 0.3 s and take it off its parent; no page calls them. callOnline
    // does nothing.
    void resignFromView();
    void dismissView();
    void callOnline() {}

    void leaveHost() override;

private:
    void buildTitle(bool inList);
    int buildGroups(QWidget* content, bool inList);
    void buildQuantity(QWidget* content, int bottom, bool inList);
    void buildListBar();
    void buildDetailBar(bool isTimeLimit);
    void updateMask();
    void choose(QPushButton* button);
    void showMatch(const QVariantMap& entry, const QString& text);
    // The price label's text, and the place of the labels beside it.
    void showPrice(const QString& text);
    void restoreStoredButtons();
    void setQuantity(qint64 quantity);
    qint64 quantity() const;
    void showPicture(const QString& paths);
    void toast(const QString& text) const;
    SelectTypeDetailPage* detailPage() const;
    QPushButton* valueButton(int group, int value) const;
    // Keeps the sheet until each reply handler has run.
    void replyArrived();

    QVariantMap m_data;
    QPointer<ViewController> m_shopCtrl;
    bool m_isShowInList = false;
    bool m_isEdit = false;
    SelectTypeBlock m_selectTypeBlock;

    QVariantMap m_selectedSp;
    QVariantMap m_lastSelectSp;
    Money m_addCartedProductPrice;
    bool m_built = false;
    int m_pendingReplies = 0;
    bool m_leftHost = false;

    QPointer<QWidget> m_titileView;
    QPointer<QScrollArea> m_middleView;
    QPointer<QWidget> m_bottomView;
    QPointer<QWidget> m_pictureBlock;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_priceLabel;
    QPointer<QLabel> m_stockLabel;
    QPointer<QLabel> m_choiceLabel;
    QPointer<QLabel> m_limitLabel;
    QPointer<QLineEdit> m_productCountTf;
    // Per group (index of "productSpecificationsList"), its value buttons in order.
    QList<QList<QPointer<QPushButton>>> m_buttons;
};

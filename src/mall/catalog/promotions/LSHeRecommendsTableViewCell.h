#pragma once

#include "mall/catalog/parts/CartControls.h"
#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPushButton>

// The recommended-goods row: a card with the recommendation text over the product's picture, name,
// prices (RecommendPrices), sold-out mark and cart controls: the choose button with the cart
// count for a product of several kinds ("isSingle" "N"), else plus, and minus with the count while
// the product is in the cart. The card is 295 points high, or h + 270 for a recommendation text
// that measures h above 25 (recommendTextHeight). The page wires the buttons.
//
// Object names for tests: the outlets by their names ("imageViewShop", "labelAcc", ...).
class LSHeRecommendsTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSHeRecommendsTableViewCell";
    static inline const QString kPlaceholder = QStringLiteral("moren_activiteList");
    static constexpr int kCardWidth = 304;
    static constexpr int kTextWidth = 270;
    static constexpr int kCardTop = 17;

    explicit LSHeRecommendsTableViewCell(QWidget* parent = nullptr);
    static LSHeRecommendsTableViewCell* loadFromNib();

    // The height of a recommendation text in the system font of 14 within 270 × 500 points,
    // wrapped at any character (0 for no text).
    static qreal recommendTextHeight(const QString& text);
    // The card's height for a recommendation text, and where the card ends within the row.
    static int cardHeight(const QString& text);
    static int cardBottom(const QString& text) { return kCardTop + cardHeight(text); }

    void showMore(const QVariantMap& record);
    QVariantMap cellDic() const { return m_cellDic; }

    void setSelected(bool selected, bool animated = false) override;

    QLabel* imageViewShop() const { return m_imageViewShop; }
    QLabel* labelShop() const { return m_labelShop; }
    QLabel* labelAcc() const { return m_labelAcc; }
    StrikeThroughLabel* labelShichangjia() const { return m_labelShichangjia; }
    QLabel* imageViewShouQin() const { return m_imageViewShouQin; }
    QLabel* labelDescription() const { return m_labelDescription; }
    QWidget* backView() const { return m_backView; }
    QWidget* viewTitleContent() const { return m_viewTitleContent; }
    QWidget* moreAddToShopCallView() const { return m_moreAddToShopCallView; }
    QPushButton* moreAddBtn() const { return m_moreAddBtn; }
    QLabel* moreShopCallLbl() const { return m_moreShopCallLbl; }
    QWidget* oneAddShopCallView() const { return m_oneAddShopCallView; }
    QPushButton* oneAddShopCallBtn() const { return m_oneAddShopCallBtn; }
    QPushButton* oneSubShopCallBtn() const { return m_oneSubShopCallBtn; }
    QPushButton* oneSubShopCallBtnImg() const { return m_oneSubShopCallBtnImg; }
    QLabel* oneShopCallLbl() const { return m_oneShopCallLbl; }

private:
    CartControls cartControls() const;

    QVariantMap m_cellDic;
    QPointer<QWidget> m_backView;
    QPointer<QLabel> m_labelDescription;
    QPointer<QWidget> m_lowerBlock; // holds viewTitleContent at the card's bottom
    QPointer<QWidget> m_viewTitleContent;
    QPointer<QLabel> m_imageViewShop;
    QPointer<QLabel> m_imageViewShouQin;
    QPointer<QLabel> m_labelShop;
    QPointer<QLabel> m_labelAcc;
    QPointer<StrikeThroughLabel> m_labelShichangjia;
    QPointer<QWidget> m_moreAddToShopCallView;
    QPointer<QPushButton> m_moreAddBtn;
    QPointer<QLabel> m_moreShopCallLbl;
    QPointer<QWidget> m_oneAddShopCallView;
    QPointer<QPushButton> m_oneAddShopCallBtn;
    QPointer<QPushButton> m_oneSubShopCallBtn;
    QPointer<QPushButton> m_oneSubShopCallBtnImg;
    QPointer<QLabel> m_oneShopCallLbl;
};

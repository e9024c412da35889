#pragma once

#include "platform/foundation/Money.h"
#include "platform/ui/lists/TableViewCell.h"
#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

// One product of the mall's product lists (nib "LSShopCell", reuse identifier "defaultCells"): its
// picture ("moren_list80W80H" until it arrives), name, price with a small currency sign, the
// struck-through market price "超市价:￥%.2f", a sold-out stamp while "stock" is 0 or less, a grey
// overlay for a product taken off sale ("productStatus" "down"), and its cart controls: for a
// product of several kinds ("isSingle" "N") the choose button with the cart count, for
// any other the plus button, and minus with the count while the product is in the cart
// ("productMallNum" above 0). The row only shows a record: the page that owns the table wires the
// buttons. The rank badges (topView and its parts) belong to the page that shows them; showMore
// never touches them.
//
// Object names for tests: the outlets by their names ("shopName", "labelMonly", ...).
class LSShopCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSShopCell";
    static inline const QString kPlaceholder = QStringLiteral("moren_list80W80H");

    explicit LSShopCell(QWidget* parent = nullptr);
    // The nib's cell (registered as the nib "LSShopCell").
    static LSShopCell* loadFromNib();

    // A row's height in the lists: 106 points, scaled by the screen's width / 375 on screens wider
    // than 375 points.
    static qreal rowHeight();
    // The picture path a record shows: "listImg" up to its first "|" and then up to its first ";"
    // (the whole path when `isBuyed`).
    static QString picturePath(const QVariantMap& record, bool isBuyed);
    // The first of the pictures a "listImg" names: up to its first "|", then up to its first ";".
    static QString firstPicture(const QString& listImg);
    // The amounts in fen a record shows, price and market price: with one kind ("isSingle"
    // "Y") "sellingPrice" is added to both.
    static std::pair<Money, Money> prices(const QVariantMap& record);

    void showMore(const QVariantMap& record, bool isBuyed);
    QVariantMap cellDic() const { return m_cellDic; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void setSelected(bool selected, bool animated = false) override;

    QWidget* viewImageViewBack() const { return m_viewImageViewBack; }
    QLabel* imageView1() const { return m_imageView1; }
    QWidget* back() const { return m_back; }
    QLabel* shopName() const { return m_shopName; }
    QLabel* labelMonly() const { return m_labelMonly; }
    StrikeThroughLabel* labelShiChangJia() const { return m_labelShiChangJia; }
    QLabel* sellImageView() const { return m_sellImageView; }
    QWidget* productDownView() const { return m_productDownView; }
    QWidget* topView() const { return m_topView; }
    QLabel* topImage() const { return m_topImage; }
    QLabel* topImage2() const { return m_topImage2; }
    QLabel* topLabel() const { return m_topLabel; }
    QWidget* moreAddToShopCallView() const { return m_moreAddToShopCallView; }
    QPushButton* moreAddBtn() const { return m_moreAddBtn; }
    QLabel* moreShopCallLbl() const { return m_moreShopCallLbl; }
    QWidget* oneAddShopCallView() const { return m_oneAddShopCallView; }
    QPushButton* oneAddShopCallBtn() const { return m_oneAddShopCallBtn; }
    QPushButton* oneSubShopCallBtn() const { return m_oneSubShopCallBtn; }
    QPushButton* oneSubShopCallBtnImg() const { return m_oneSubShopCallBtnImg; }
    QLabel* oneShopCallLbl() const { return m_oneShopCallLbl; }

    void layoutSubviews() override;

private:
    void buildCartControls();

    QVariantMap m_cellDic;
    QPointer<QWidget> m_back;
    QPointer<QWidget> m_viewImageViewBack;
    QPointer<QLabel> m_imageView1;
    QPointer<QLabel> m_shopName;
    QPointer<QLabel> m_labelMonly;
    QPointer<StrikeThroughLabel> m_labelShiChangJia;
    QPointer<QLabel> m_sellImageView;
    QPointer<QWidget> m_productDownView;
    QPointer<QWidget> m_topView;
    QPointer<QLabel> m_topImage;
    QPointer<QLabel> m_topImage2;
    QPointer<QLabel> m_topLabel;
    QPointer<QWidget> m_moreAddToShopCallView;
    QPointer<QPushButton> m_moreAddBtn;
    QPointer<QLabel> m_moreShopCallLbl;
    QPointer<QWidget> m_oneAddShopCallView;
    QPointer<QPushButton> m_oneAddShopCallBtn;
    QPointer<QPushButton> m_oneSubShopCallBtn;
    QPointer<QPushButton> m_oneSubShopCallBtnImg;
    QPointer<QLabel> m_oneShopCallLbl;
};

#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class Mall_orderMessViewController;
class QLabel;

// One goods item of a standard service order's detail (84 points high): picture, name, unit
// "单位:%@", price "￥%.2f" of "amount" in fen and count "x%@". Its tag is its index in the
// order's "items"; a tap on it reports the tag to the detail page (selectedGoods).
//
// Object names for tests: "goodsImageView", "goodsNameLable", "goodsUnitLable", "goodsPriceLable",
// "goodsBuyCountLable".
class Mall_orderMessGoodsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "Mall_orderMessGoodsView";
    static constexpr int kHeight = 84;

    // The view as its nib lays it out, with its tap recogniser.
    explicit Mall_orderMessGoodsView(QWidget* parent = nullptr);

    void loadDataWithGoodsMess(const QVariantMap& goods, Mall_orderMessViewController* page);

    QLabel* goodsImageView() const { return m_goodsImageView; }
    QLabel* goodsNameLable() const { return m_goodsNameLable; }
    QLabel* goodsUnitLable() const { return m_goodsUnitLable; }
    QLabel* goodsPriceLable() const { return m_goodsPriceLable; }
    QLabel* goodsBuyCountLable() const { return m_goodsBuyCountLable; }

private:
    void initTapGe();

    QPointer<Mall_orderMessViewController> m_page;
    QLabel* m_goodsImageView;
    QLabel* m_goodsNameLable;
    QLabel* m_goodsUnitLable;
    QLabel* m_goodsPriceLable;
    QLabel* m_goodsBuyCountLable;
};

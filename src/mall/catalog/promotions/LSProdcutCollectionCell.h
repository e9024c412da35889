#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;

// One product of a two-column product grid (nib "LSProdcutCollectionCell"): its picture
// ("moren_collectionList" until it arrives), name and price, and either the activity badge
// (activity mode) or the sold-out and taken-down marks (plain mode). The price and the badge never
// reach past kMaxRight points from the cell's left edge. The cart fly of the mall promotions
// takes imgView as the picture that flies.
//
// Object names for tests: the outlets by their names ("imgView", "valueLabel", "activityLab", ...).
class LSProdcutCollectionCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSProdcutCollectionCell";
    static inline const QString kPlaceholder = QStringLiteral("moren_collectionList");
    static constexpr int kMaxRight = 120;
    static constexpr int kPriceHeight = 16;

    explicit LSProdcutCollectionCell(QWidget* parent = nullptr);
    // The nib's cell (registered as the nib "LSProdcutCollectionCell").
    static LSProdcutCollectionCell* loadFromNib();

    // Fills the cell: activity mode when `isBuyed`, else plain mode.
    void showWithDatas(const QVariantMap& datas, bool isBuyed);

    QLabel* imgView() const { return m_imgView; }
    QLabel* productDesc() const { return m_productDesc; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QWidget* lineView() const { return m_lineView; }
    QPushButton* shopCartButton() const { return m_shopCartButton; }
    QLabel* sellOverBgImg() const { return m_sellOverBgImg; }
    QWidget* productDownView() const { return m_productDownView; }
    QLabel* activityLab() const { return m_activityLab; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();
    void showActivity(const QVariantMap& datas);
    void showPlain(const QVariantMap& datas);

    QPointer<QLabel> m_imgView;
    QPointer<QLabel> m_productDesc;
    QPointer<QLabel> m_valueLabel;
    QPointer<QWidget> m_lineView;
    QPointer<QPushButton> m_shopCartButton;
    QPointer<QLabel> m_sellOverBgImg;
    QPointer<QWidget> m_productDownView;
    QPointer<QLabel> m_activityLab;
};

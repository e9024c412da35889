#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// One product of the "guess you like" grid (nib "LSViewBottomCell"): its picture from the image
// server (the first of several, as the product lists show it; "moren_collectionList" until it
// arrives), its name, its price in yuan ("￥%.2f" of the
// integer "productPrice" in fen over 100) and a sold-out mark while "stock" is 0 or less, in a
// cell with a thin grey border.
//
// Object names for tests: "imgView", "productDesc", "productValue", "sellOverImg".
class LSViewBottomCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSViewBottomCell";
    static inline const QString kPlaceholder = QStringLiteral("moren_collectionList");
    static inline const QString kSellOverImage = QStringLiteral("mall_sellOver");

    explicit LSViewBottomCell(QWidget* parent = nullptr);
    // The nib's cell, its outlets connected (registered as the nib "LSViewBottomCell").
    static LSViewBottomCell* loadFromNib();

    void showWithDatas(const QVariantMap& datas);

    QLabel* imgView() const { return m_imgView; }
    QLabel* productDesc() const { return m_productDesc; }
    QLabel* productValue() const { return m_productValue; }
    QLabel* sellOverImg() const { return m_sellOverImg; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    QPointer<QLabel> m_imgView;
    QPointer<QLabel> m_productDesc;
    QPointer<QLabel> m_productValue;
    QPointer<QLabel> m_sellOverImg;
};

#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

#include "ui/StrikeThroughLabel.h"

#include <QLabel>
#include <QPushButton>

// A weekly goods item in a grid (nib "LSWeakCollectionViewCell"): its picture (fitted, keeping its
// shape; "moren_collectionList" until it arrives), name, prices (RecommendPrices, without the
// selling price) and a sold-out cover, on white. It has no cart controls of its own.
//
// Object names for tests: the outlets by their names ("imageView", "labelAcc", ...).
class LSWeakCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LSWeakCollectionViewCell";
    static inline const QString kPlaceholder = QStringLiteral("moren_collectionList");

    explicit LSWeakCollectionViewCell(QWidget* parent = nullptr);
    static LSWeakCollectionViewCell* loadFromNib();

    void showMore(const QVariantMap& record);

    QLabel* imageView() const { return m_imageView; }
    QLabel* labelName() const { return m_labelName; }
    QLabel* labelAcc() const { return m_labelAcc; }
    StrikeThroughLabel* labelShichangjia() const { return m_labelShichangjia; }
    QWidget* sellOverView() const { return m_sellOverView; }
    QPushButton* shopCartButton() const { return m_shopCartButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_labelName;
    QPointer<QLabel> m_labelAcc;
    QPointer<StrikeThroughLabel> m_labelShichangjia;
    QPointer<QWidget> m_sellOverView;
    QPointer<QPushButton> m_shopCartButton;
};

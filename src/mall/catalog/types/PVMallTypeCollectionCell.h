#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// A category of the two-level category page's grid (nib "PVMallTypeCollectionCell", reuse
// identifier "collectionViewCell"): its picture from the image server ("moren_activityGoods" until
// it arrives) over its name, on white.
//
// Object names for tests: "nameLbl", "imageView".
class PVMallTypeCollectionCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "PVMallTypeCollectionCell";
    static inline const QString kIdentifier = QStringLiteral("collectionViewCell");
    static inline const QString kPlaceholder = QStringLiteral("moren_activityGoods");

    explicit PVMallTypeCollectionCell(QWidget* parent = nullptr);
    static PVMallTypeCollectionCell* loadFromNib();

    // The item's "productTypeName" and its picture "imageUrl".
    void showItem(const QVariantMap& item);

    QLabel* nameLbl() const { return m_nameLbl; }
    QLabel* imageView() const { return m_imageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_nameLbl;
    QPointer<QLabel> m_imageView;
};

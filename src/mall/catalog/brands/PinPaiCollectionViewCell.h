#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// A recommended brand (nib "PinPaiCollectionViewCell", reuse identifier "collectionCell"): the
// brand's picture with rounded corners and, for a merchant that is not serving, its badge; no
// text.
//
// Object names for tests: "pinPaiImageView", "stopServiceImage".
class PinPaiCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "PinPaiCollectionViewCell";
    static inline const QString kIdentifier = QStringLiteral("collectionCell");
    static inline const QString kPlaceholder = QStringLiteral("moren_pinPai");

    explicit PinPaiCollectionViewCell(QWidget* parent = nullptr);
    static PinPaiCollectionViewCell* loadFromNib();

    // The brand's picture "img" and the badge of its "status".
    void showBrand(const QVariantMap& brand);

    QLabel* pinPaiImageView() const { return m_pinPaiImageView; }
    QLabel* stopServiceImage() const { return m_stopServiceImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_pinPaiImageView;
    QPointer<QLabel> m_stopServiceImage;
};

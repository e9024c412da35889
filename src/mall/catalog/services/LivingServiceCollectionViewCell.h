#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// A service merchant of the life-service page (nib "LivingServiceCollectionViewCell", reuse
// identifier "collectionViewCell"): its picture with rounded corners, its name below, and the
// badge of a merchant that is not serving over the item's corner.
//
// Object names for tests: "tuBiaoImageView", "nameLabel", "stopServiceImage".
class LivingServiceCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "LivingServiceCollectionViewCell";
    static inline const QString kIdentifier = QStringLiteral("collectionViewCell");
    static inline const QString kPlaceholder = QStringLiteral("ShangHuPlayHImg");

    explicit LivingServiceCollectionViewCell(QWidget* parent = nullptr);
    static LivingServiceCollectionViewCell* loadFromNib();

    // The merchant's "listImg" (null as none), "merchantName" and the badge of its "status".
    void showMerchant(const QVariantMap& merchant);

    QLabel* tuBiaoImageView() const { return m_tuBiaoImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* stopServiceImage() const { return m_stopServiceImage; }

    // The badge of a merchant's "status": "liveService_stop" closed for refitting
    // ("CLOSURE"), "liveService_rest" resting ("CLOSE"), none while serving. Shared by the brand
    // cells.
    static QString badgeImageFor(const QVariant& status);
    static void showBadge(QLabel* badge, const QVariant& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_tuBiaoImageView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_stopServiceImage;
};

#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLabel;

// A row of the repair list: the two prototypes of the list's scene, "repairCell_noImg" for a
// request without photos ("img" is "") and "repairCell" with the photo strip. Its views carry the
// scene's tags: 1001 text, 1002 type, 1005 type icon, 1003 time, 1051 house, 1004 status, 2000
// the photo strip with the photo views 3001 to 3003.
//
// Thumbnails: a photo's thumbnail is the cached file "<name>Small" (89 by 89), read on the global
// queue; without one the photo is downloaded ("&type=1"), its 89 by 89 copy cached and the photo
// shown; an unreadable file or download shows "repair_listDefaultImg". A thumbnail that arrives
// after the cell was given another row is dropped (the cache still keeps it).
class RepairListCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kNoImgIdentifier = QStringLiteral("repairCell_noImg");
    static inline const QString kImgIdentifier = QStringLiteral("repairCell");
    static constexpr int kContentTag = 1001;
    static constexpr int kTypeTag = 1002;
    static constexpr int kTimeTag = 1003;
    static constexpr int kStatusTag = 1004;
    static constexpr int kTypeIconTag = 1005;
    static constexpr int kHouseTag = 1051;
    static constexpr int kStripTag = 2000;
    static constexpr int kFirstPhotoTag = 3001;
    static constexpr int kPhotoViews = 3;
    static constexpr int kThumbnailSide = 89;
    static inline const QString kDefaultImage = QStringLiteral("repair_listDefaultImg");
    static inline const QString kSmallSuffix = QStringLiteral("Small");

    explicit RepairListCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    static QString identifierFor(const QVariantMap& record);
    // 114 without photos; with photos 234 on a 375-point screen, 247 on a 414-point one, else 218.
    static qreal heightFor(const QVariantMap& record, int screenWidth);

    void setRecord(const QVariantMap& record);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void loadThumbnail(int position, const QString& name);
    void showThumbnail(int position, const QString& name, const QImage& image);

    QList<QPointer<QLabel>> m_photos;
    QStringList m_wanted; // the photo each view shows now, by position
};

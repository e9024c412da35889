#pragma once

#include "PhotoColumn.h"
#include "RequestDetailPage.h"

#include <QImage>
#include <QPointer>
#include <QVariantMap>

class QLabel;

// One repair request ("报修", scene "AddRepairDetailVC" of "MainStoryboard"), filled once from
// the record the list gives it: the house, the type with its icon, the time, the status, the text
// (line spacing 6) and the photos, loaded through the remote-image loader and stacked from the top
// of the photo area in the order they were filed, however their loads finish (a PhotoColumn), each
// at most the screen width less 20 wide.
// When the page loads it sets the loader's shared "Accept" header (kept for every later download).
//
// Object names: "titleLabel", "typeLabel", "typeImageView", "timeLabel", "statusLabel",
// "contentLabel", "phoneLabel", "viewForImage"; the photos are "photo" labels in viewForImage.
class PVAddRepairDetailVC final : public RequestDetailPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("报修");
    static inline const QByteArray kAcceptHeader = PhotoColumn::kAcceptHeader;
    static constexpr int kFirstTop = 5;

    explicit PVAddRepairDetailVC(QObject* parent = nullptr);

    // The photo area's height (its height constraint).
    int viewForImageHeight() const { return m_viewForImageHeight; }

protected:
    void buildContent(QWidget* content) override;
    void loadUI() override;

private:
    void loadPhotos();
    void setViewForImageHeight(int height);

    QPointer<QLabel> m_typeLabel;
    QPointer<QLabel> m_typeImageView;
    QPointer<QLabel> m_timeLabel;
    QPointer<QLabel> m_statusLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QLabel> m_phoneLabel;
    QPointer<QWidget> m_viewForImage;
    int m_viewForImageHeight = 0;
};

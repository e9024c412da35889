#pragma once

#include <QByteArray>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

class QImage;
class QLabel;
class QWidget;

// The photos of a detail page, one below the other in a photo area: each address first gets the
// placeholder at its own size, centred, below the earlier placeholders; as each load ends (the
// placeholder when it failed) its view is sized (at most `widest` points wide, by default the
// screen's width less 20, the aspect ratio kept), centred and moved below the photos that finished before it.
// So the photos stand in the order their loads finish, `gap` points apart and `firstTop` below the area's
// top; `height()` is then the area's height: `gap` below the last finished photo.
class PhotoColumn final : public QObject {
    Q_OBJECT
public:
    // The "Accept" header the detail pages give the remote-image loader's shared downloader.
    static inline const QByteArray kAcceptHeader =
        QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8");

    PhotoColumn(QWidget* area, int firstTop, int gap, const QString& placeholder, int widest = 0);

    // Places the placeholder and loads the photo through the remote-image loader.
    void add(const QUrl& url);
    // Where the next finished photo goes; firstTop before any.
    int height() const { return m_arrivalTop; }

Q_SIGNALS:
    // A photo finished: the new height().
    void heightChanged(int height);

private:
    void photoLoaded(QLabel* view, const QImage& image);

    QPointer<QWidget> m_area;
    int m_gap;
    int m_widest;
    QPixmap m_placeholder;
    int m_placingTop;
    int m_arrivalTop;
};

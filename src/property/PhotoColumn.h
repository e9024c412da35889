#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

class QImage;
class QLabel;
class QWidget;

// The photos of a detail page, one below the other in a photo area, in the order they were filed
// (the order of the addresses, as the lists show them), however their loads finish: each address
// first gets the placeholder at its own size, centred, below the earlier ones; as each load ends
// (the placeholder when it failed) its view is sized (at most `widest` points wide, by default the
// screen's width less 20, the aspect ratio kept) and the column is laid out again from the top:
// each view centred, `gap` points below the one before, the first `firstTop` below the area's top.
// `height()` is then the area's height: `gap` below the last view.
class PhotoColumn final : public QObject {
    Q_OBJECT
public:
    // The "Accept" header the detail pages give the remote-image loader's shared downloader.
    static inline const QByteArray kAcceptHeader =
        QByteArrayLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,*/*;q=0.8");

    PhotoColumn(QWidget* area, int firstTop, int gap, const QString& placeholder, int widest = 0);

    // Places the placeholder and loads the photo through the remote-image loader.
    void add(const QUrl& url);
    // `gap` below the last view; firstTop before any.
    int height() const { return m_height; }

Q_SIGNALS:
    // A photo finished: the new height().
    void heightChanged(int height);

private:
    void photoLoaded(QLabel* view, const QImage& image);
    void layOut();

    QPointer<QWidget> m_area;
    int m_firstTop;
    int m_gap;
    int m_widest;
    QPixmap m_placeholder;
    QList<QPointer<QLabel>> m_views; // in the order of the addresses
    int m_height;
};

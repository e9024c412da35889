/*
 * Puts an account's head picture into a view from the cache, or else from a background download
 * that fills the cache. The name recorded on the view ties the two halves of show together: the
 * call writes it, and the download's callback compares it before touching the view.
 */
#include "HeadImage.h"

#include "AccountSupport.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/Values.h"
#include "platform/net/UrlReader.h"
#include "platform/services/NamedImageCache.h"
#include "platform/ui/views/CircularProgressImageView.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QImage>
#include <QPixmap>

namespace {
// The dynamic property of the view that holds the name it was last asked to show.
constexpr char kNameProperty[] = "headImageName";
} // namespace

QUrl HeadImage::url(const QString& name) {
    return QUrl(UserAPI::getHeadImageUrl() + name, QUrl::TolerantMode);
}

void HeadImage::show(const QVariant& name, CircularProgressImageView* view) {
    if (!view || Foundation::isNil(name)) return;
    const QString path = Values::textOrEmpty(name);
    // Recorded before the empty and cached cases return, so a download begun for an earlier name
    // cannot replace the picture they set.
    view->setProperty(kNameProperty, path);
    // An account without a head picture has nothing to fetch.
    if (path.isEmpty()) {
        view->setImage(Image::named(kDefaultHead));
        return;
    }
    const QImage cached = NamedImageCache::getImageFromCacheWithName(path);
    if (!cached.isNull()) {
        view->setImage(QPixmap::fromImage(cached));
        return;
    }
    UrlReader::readInBackground(url(path), view, [view, path](const QByteArray& data) {
        if (view->property(kNameProperty).toString() != path) return; // shows another head now
        const int side = Screen::pictureSide();
        const QImage image = ImageData::imageWithData(data, QSize(side, side));
        if (image.isNull()) {
            view->setImage(Image::named(kDefaultHead));
            return;
        }
        // Reached only with a decoded picture: after a bad answer nothing is cached, and the next
        // show tries the download again.
        NamedImageCache::cacheImageIntoFileWithName(path, image);
        view->setImage(QPixmap::fromImage(image));
    });
}

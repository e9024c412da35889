/*
 * Loads a picture by its path from the image server and shows it in a scroll view, where it can be
 * dragged, pinched and doubled. Setting the path or loading the view starts showBigImage(), and an
 * answer that still fits the path reaches showPicture(), which sizes the picture and adds the tap
 * and pinch recognizers. Zooming goes through setPictureFrame(), so the scrollable area follows
 * the picture's size. A single tap closes nothing here: it posts a notification for the page that
 * shows the viewer.
 */
#include "LSLargeImageViewController.h"

#include "net/ServerAddress.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/views/Screen.h"

#include <QPixmap>
#include <QUrl>

LSLargeImageViewController::LSLargeImageViewController(QObject* parent)
    : LSBaseViewController(parent) {}

void LSLargeImageViewController::loadView() {
    // The nib: a scroll view over the page with the picture view in it, and a drag on the picture.
    auto* root = new QWidget;
    root->resize(Screen::size());
    m_scrollView = new ScrollView(root);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(root->rect());
    m_scrollView->setBackgroundColor(kViewerBackground);
    m_largeImageView = new QLabel(m_scrollView->contentView());
    m_largeImageView->setObjectName(QStringLiteral("largeImageView"));
    m_largeImageView->setScaledContents(true);
    m_largeImageView->setAttribute(Qt::WA_TransparentForMouseEvents); // until a picture is shown
    auto* pan = new PanGestureRecognizer(m_largeImageView, [this](GestureRecognizer* g) { move(g); });
    Q_UNUSED(pan);
    setView(root);
}

void LSLargeImageViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    m_scrollView->setContentInset(QMarginsF(0, 20, 0, 0));
    Animation::setBackgroundColor(view(), kViewerBackground);
    view()->setGeometry(0, 0, 320, Screen::height());
    showBigImage();
}

void LSLargeImageViewController::setImageUrl(const QString& imageUrl) {
    m_imageUrl = imageUrl;
    // Before the view is loaded there is no label to fill, so the path is only kept; viewDidLoad()
    // asks for the picture then.
    if (isViewLoaded()) showBigImage();
}

void LSLargeImageViewController::showBigImage() {
    if (!m_largeImageView || m_imageUrl.isEmpty()) return; // no path: no picture to ask for
    const QString path = m_imageUrl;
    const QUrl url(ServerAddress::imageServer() + path);
    RemoteImageLoader::shared()->loadImageWithURL(
        url, this, [this, path](const QImage& image, const HttpError&, const QUrl&) {
            // The picture of a path given since is the one to show, not this one.
            if (!image.isNull() && path == m_imageUrl) showPicture(image);
        });
}

void LSLargeImageViewController::showPicture(const QImage& image) {
    const int screenWidth = Screen::width();
    // The width is fitted to the screen and the height follows the picture's proportions: 800 by
    // 1200 on a 320 point screen gives 320 by 480. A null image would divide by zero, so the
    // caller tests for it.
    const float height = float(image.height()) * float(screenWidth) / float(image.width());
    m_largeImageView->setPixmap(QPixmap::fromImage(image));
    m_largeImageView->setGeometry(0, 0, screenWidth, qRound(height));
    if (height > float(m_scrollView->height())) m_scrollView->setContentSize(m_largeImageView->size());
    // A new path brings a second picture into the same label. Without this flag it would get a
    // second set of recognizers, and one double tap would double the picture twice.
    if (m_recognizersAdded) return;
    m_recognizersAdded = true;
    auto* once = new TapGestureRecognizer(m_largeImageView, [this](GestureRecognizer*) { dissmissSelf(); });
    auto* twice = new TapGestureRecognizer(m_largeImageView, [this](GestureRecognizer*) { dissMored(); });
    twice->setNumberOfTapsRequired(2);
    // The single tap waits until the double tap has failed; otherwise the first tap of a double
    // one would already ask for the viewer's removal.
    once->requireGestureRecognizerToFail(twice);
    new PinchGestureRecognizer(m_largeImageView, [this](GestureRecognizer* g) { scale(g); });
    m_largeImageView->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void LSLargeImageViewController::dissmissSelf() {
    NotificationCenter::defaultCenter()->post(kRemoveLarge);
}

void LSLargeImageViewController::dissMored() {
    // The width is tested before doubling: 320 becomes 640, and the next double tap does nothing.
    if (m_largeImageView->width() >= kMaxDoubledWidth) return;
    setPictureFrame(QRect(0, 0, 2 * m_largeImageView->width(), 2 * m_largeImageView->height()));
}

void LSLargeImageViewController::setPictureFrame(const QRect& frame) {
    m_largeImageView->setGeometry(frame);
    m_scrollView->setContentSize(frame.size());
}

void LSLargeImageViewController::scale(GestureRecognizer* recognizer) {
    auto* pinch = qobject_cast<PinchGestureRecognizer*>(recognizer);
    if (!pinch) return;
    const int screenWidth = Screen::width();
    if (pinch->state() == GestureRecognizer::Began) m_lastScale = 1;
    // The pinch reports its scale since it began, so the step is one plus the difference to the
    // last applied scale: from 1.2 to 1.5 the factor is 1 - (1.2 - 1.5) = 1.3.
    const float factor = 1 - (m_lastScale - float(pinch->scale()));
    const int width = m_largeImageView->width();
    // Only the direction that leads further out of the range is refused, so a picture at its limit
    // can still be pinched back. On a 320 point screen shrinking stops from 160 down and growing
    // above 640.
    if ((factor < 1 && width <= screenWidth / 2) || (factor > 1 && width > 2 * screenWidth)) return;
    // The phone scales the view's transform about its centre; here the frame grows about it.
    const QPointF centre = QRectF(m_largeImageView->geometry()).center();
    const QSizeF size = QSizeF(m_largeImageView->size()) * factor;
    QRectF frame(QPointF(), size);
    frame.moveCenter(centre);
    m_lastScale = float(pinch->scale());
    QRect scaled = frame.toRect();
    // A picture wider than the screen starts at the left edge, so that scrolling reaches all of
    // it; a narrower one is centred across: 200 wide on 320 gets x = 60. Both sit at the top.
    if (scaled.width() > screenWidth)
        scaled.moveTo(0, 0);
    else
        scaled.moveTo((screenWidth - scaled.width()) / 2, 0);
    setPictureFrame(scaled);
}

void LSLargeImageViewController::move(GestureRecognizer* recognizer) {
    auto* pan = qobject_cast<PanGestureRecognizer*>(recognizer);
    if (!pan) return;
    // The centre is stored once per drag and the whole translation added to it each time; adding
    // to the current centre instead would count earlier movement again.
    if (pan->state() == GestureRecognizer::Began) {
        const QPoint centre = Animation::currentCenter(m_largeImageView);
        m_firstX = float(centre.x());
        m_firstY = float(centre.y());
    }
    const QPointF moved = pan->translationInView(view());
    Animation::setCenter(m_largeImageView,
                         QPoint(qRound(m_firstX + moved.x()), qRound(m_firstY + moved.y())));
}

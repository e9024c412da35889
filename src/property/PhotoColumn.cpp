#include "PhotoColumn.h"

#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

PhotoColumn::PhotoColumn(QWidget* area, int firstTop, int gap, const QString& placeholder, int widest)
    : QObject(area)
    , m_area(area)
    , m_firstTop(firstTop)
    , m_gap(gap)
    , m_widest(widest > 0 ? widest : Screen::width() - 20)
    , m_placeholder(Image::named(placeholder))
    , m_height(firstTop) {}

void PhotoColumn::add(const QUrl& url) {
    if (!m_area) return;
    const QSize size = m_placeholder.deviceIndependentSize().toSize();
    auto* photo = new QLabel(m_area);
    photo->setObjectName(QStringLiteral("photo"));
    photo->setScaledContents(true);
    photo->resize(size);
    m_views.append(photo);
    layOut();
    photo->show();
    const QPointer<PhotoColumn> self(this);
    const QPointer<QLabel> view(photo);
    const QImage fallback = m_placeholder.toImage();
    RemoteImageLoader::shared()->setImageWithURL(
        photo, url, m_placeholder,
        [self, view, fallback](const QImage& image, const HttpError&, const QUrl&) {
            if (self && view) self->photoLoaded(view, image.isNull() ? fallback : image);
        });
}

void PhotoColumn::photoLoaded(QLabel* view, const QImage& image) {
    const int widest = m_widest;
    // Points: a downloaded photo has one pixel per point, our own pictures say their scale.
    QSizeF size = image.deviceIndependentSize();
    if (size.width() > widest) size = QSizeF(widest, widest * size.height() / size.width());
    view->resize(size.toSize());
    view->setPixmap(QPixmap::fromImage(image));
    layOut();
    Q_EMIT heightChanged(m_height);
}

void PhotoColumn::layOut() {
    int top = m_firstTop;
    for (QLabel* view : std::as_const(m_views)) {
        if (!view) continue;
        view->move((Screen::width() - view->width()) / 2, top);
        top = view->geometry().bottom() + 1 + m_gap;
    }
    m_height = top;
}

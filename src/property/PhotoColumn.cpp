#include "PhotoColumn.h"

#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

PhotoColumn::PhotoColumn(QWidget* area, int firstTop, int gap, const QString& placeholder, int widest)
    : QObject(area)
    , m_area(area)
    , m_gap(gap)
    , m_widest(widest > 0 ? widest : Screen::width() - 20)
    , m_placeholder(Image::named(placeholder))
    , m_placingTop(firstTop)
    , m_arrivalTop(firstTop) {}

void PhotoColumn::add(const QUrl& url) {
    if (!m_area) return;
    const QSize size = m_placeholder.deviceIndependentSize().toSize();
    auto* photo = new QLabel(m_area);
    photo->setObjectName(QStringLiteral("photo"));
    photo->setScaledContents(true);
    photo->setGeometry((Screen::width() - size.width()) / 2, m_placingTop, size.width(), size.height());
    m_placingTop = photo->geometry().bottom() + 1 + m_gap;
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
    const QSize shown = size.toSize();
    view->setGeometry((Screen::width() - shown.width()) / 2, m_arrivalTop, shown.width(), shown.height());
    view->setPixmap(QPixmap::fromImage(image));
    m_arrivalTop = view->geometry().bottom() + 1 + m_gap;
    Q_EMIT heightChanged(m_arrivalTop);
}

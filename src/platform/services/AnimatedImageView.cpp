/*
 * Shows one named picture at a time, as a movie or a pixmap; each change first drops the old
 * movie, then records the new name.
 */
#include "AnimatedImageView.h"

#include "RemoteImageLoader.h"
#include "platform/ui/views/Image.h"

#include <QMovie>

AnimatedImageView::AnimatedImageView(QWidget* parent)
    : QLabel(parent) {
    setScaledContents(true);
}

void AnimatedImageView::dropMovie() {
    // The pointer must be read before clear(), which makes the label forget its movie.
    QMovie* old = movie();
    QLabel::clear();
    delete old;
}

void AnimatedImageView::setAnimatedImageNamed(const QString& name) {
    dropMovie();
    // Kept even when no movie is found, so imageName() still gives the requested name.
    m_name = name;
    if (QMovie* playing = RemoteImageLoader::animatedGIFNamed(name, this)) setMovie(playing);
}

void AnimatedImageView::setImageNamed(const QString& name) {
    dropMovie();
    m_name = name;
    setPixmap(Image::named(name));
}

void AnimatedImageView::clearImage() {
    dropMovie();
    m_name.clear();
}

bool AnimatedImageView::isAnimating() const {
    return movie() && movie()->state() == QMovie::Running;
}

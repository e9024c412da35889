#pragma once

#include <QLabel>
#include <QString>

// An image view that shows one of the app's pictures, still or animated, scaled to its own size:
// an animated GIF of the resources plays in a loop (RemoteImageLoader::animatedGIFNamed); a still
// picture comes from Image::named (a GIF's first frame when the name is a GIF). A missing picture
// shows nothing. imageName() tells which picture it shows.
class AnimatedImageView final : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedImageView(QWidget* parent = nullptr);

    void setAnimatedImageNamed(const QString& name);
    void setImageNamed(const QString& name);
    // Shows nothing.
    void clearImage();

    QString imageName() const { return m_name; }
    // True while an animated picture plays.
    bool isAnimating() const;

private:
    void dropMovie();

    QString m_name;
};

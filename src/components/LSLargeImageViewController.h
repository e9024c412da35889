#pragma once

#include "platform/ui/lists/ScrollView.h"
#include "shell/LSBaseViewController.h"

#include <QColor>
#include <QLabel>
#include <QPointer>

class GestureRecognizer;

// A picture of the image server over the whole screen: loaded by its path (imageUrl), shown a
// screen wide; a double tap doubles it (up to 640 points wide), a pinch zooms it within half and
// twice the screen's width, a drag moves it. A single tap (once the double tap has failed) posts
// "removeLarge": the page that shows the viewer removes it. A picture that does not come shows
// nothing; a picture asked for an earlier path is not shown once the path has changed.
//
// Object names: "scrollView", "largeImageView".
class LSLargeImageViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kRemoveLarge = QStringLiteral("removeLarge");
    static constexpr int kMaxDoubledWidth = 640;
    // The background of both full-screen picture viewers (this one and LSBigImageViewController).
    static inline const QColor kViewerBackground{248, 248, 248};

    explicit LSLargeImageViewController(QObject* parent = nullptr);

    QString imageUrl() const { return m_imageUrl; }
    // Stores the path and loads the picture (at once when the view is loaded, else with it).
    void setImageUrl(const QString& imageUrl);
    void showBigImage();

    void dissmissSelf();
    void dissMored();
    void scale(GestureRecognizer* recognizer);
    void move(GestureRecognizer* recognizer);

    ScrollView* scrollView() const { return m_scrollView; }
    QLabel* largeImageView() const { return m_largeImageView; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showPicture(const QImage& image);
    void setPictureFrame(const QRect& frame);

    QPointer<ScrollView> m_scrollView;
    QPointer<QLabel> m_largeImageView;
    QString m_imageUrl;
    float m_lastScale = 1;
    float m_firstX = 0;
    float m_firstY = 0;
    bool m_recognizersAdded = false;
};

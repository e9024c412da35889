#pragma once

#include "platform/foundation/InterfacePointer.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class ScrollView;

// Told where the full-screen pictures came to rest.
class ImageBrowserDelegate {
public:
    virtual ~ImageBrowserDelegate() = default;
    // The content offset of the pictures once a swipe has settled.
    virtual void renovateContent(qreal x, qreal y) = 0;
};

// The full-screen image viewer: the given image views side by side on a black, paging strip that
// covers the key window, starting at one of them. Swipes move from picture to picture and the
// resting offset goes to the delegate; a tap closes the viewer (dismiss). The viewer takes the image views
// (they are placed as given, in the strip's content coordinates) and deletes itself when closed.
//
// Object names for tests: "imageBrowser", its strip "imageBrowserStrip".
class ImageBrowser final : public QWidget {
    Q_OBJECT
public:
    // Shows the viewer over the key window (or over nothing, as a plain widget, without one) at
    // `startIndex` (kept within the pictures).
    static ImageBrowser* show(const QList<QLabel*>& imageViews, int startIndex,
                              ImageBrowserDelegate* delegate);

    ScrollView* strip() const { return m_strip; }
    QList<QLabel*> imageViews() const { return m_imageViews; }
    // The picture on screen: the offset over the strip's width, truncated.
    int currentIndex() const;
    void dismiss();

private:
    explicit ImageBrowser(QWidget* parent);
    void settled();

    QPointer<ScrollView> m_strip;
    QList<QLabel*> m_imageViews;
    InterfacePointer<ImageBrowserDelegate> m_delegate;
};

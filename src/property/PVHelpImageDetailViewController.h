#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QLabel;
#include "platform/services/WebView.h"

// A help answer of one tall picture: the resource file imageName, shown in a web view that scales
// it to the page's width; the image view's height constraint becomes imageHeight.
//
// Object names for tests: "imageView", "webView".
class PVHelpImageDetailViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVHelpImageDetailViewController(QObject* parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString& imageName) { m_imageName = imageName; }
    int imageHeight() const { return m_imageHeight; }
    void setImageHeight(int imageHeight) { m_imageHeight = imageHeight; }
    // The image view's height constraint.
    int imageViewHeigh() const { return m_imageViewHeigh; }
    WebView* webView() const { return m_webView; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_imageName;
    int m_imageHeight = 0;
    int m_imageViewHeigh = 0;
    QPointer<QLabel> m_imageView;
    QPointer<WebView> m_webView;
};

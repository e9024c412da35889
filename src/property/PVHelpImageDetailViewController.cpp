/*
 * Shows a picture answer by loading the named resource into a web view that fills the page. The
 * web view is made in viewDidLoad(), after the image view, and so lies over it.
 */
#include "PVHelpImageDetailViewController.h"

#include "platform/services/WebView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"

#include <QLabel>

PVHelpImageDetailViewController::PVHelpImageDetailViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVHelpImageDetailViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_imageView = new QLabel(view);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    setView(view);
}

void PVHelpImageDetailViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("帮助"));
    // The name and height are read once, here, so the opener must set both before the page loads.
    m_imageViewHeigh = m_imageHeight;
    m_imageView->setGeometry(0, 0, Screen::width(), m_imageViewHeigh);
    m_webView = new WebView(view());
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setGeometry(0, 0, Screen::width(),
                           Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    // Lets a picture wider than the screen be scaled to fit.
    m_webView->setScalesPageToFit(true);
    m_webView->show();
    m_webView->loadResource(m_imageName);
}

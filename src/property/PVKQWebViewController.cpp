#include "PVKQWebViewController.h"

#include "platform/ui/Screen.h"

#include <QLabel>

PVKQWebViewController::PVKQWebViewController(QObject* parent)
    : PVBaseViewController(parent) {}

void PVKQWebViewController::setUrlSt(const QString& urlSt) {
    m_urlSt = urlSt;
    if (m_addressLabel) m_addressLabel->setText(urlSt);
}

void PVKQWebViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    auto* label = new QLabel(m_urlSt, view());
    label->setObjectName(QStringLiteral("webAddress"));
    label->setTextFormat(Qt::PlainText); // the address a push message named, shown as it is
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(15, 80, Screen::width() - 30, 60);
    label->show();
    m_addressLabel = label;
}

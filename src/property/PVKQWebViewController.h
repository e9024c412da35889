#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QLabel;

// The general web page, made directly; urlSt is the address it shows, set before the page is
// shown. This build has no web view: the page names the address it would load.
class PVKQWebViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVKQWebViewController(QObject* parent = nullptr);

    QString urlSt() const { return m_urlSt; }
    void setUrlSt(const QString& urlSt);

protected:
    void viewDidLoad() override;

private:
    QString m_urlSt;
    QPointer<QLabel> m_addressLabel;
};

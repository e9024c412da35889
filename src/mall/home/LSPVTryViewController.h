#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

class QAbstractButton;

// "试试手气": the try-your-luck page, not offered yet. The mall home hands it the link and title of
// its try advert; the notice "即将上线，敬请期待" (the no-data picture, no button) covers the whole
// page and is laid out again to the screen after every layout of the page (one notice view). The
// wheel action opens the link in the advert web page when there is one; the shake action does
// nothing.
//
// Object names for tests: the base page's load-failure view ("LoadFailView").
class LSPVTryViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("试试手气");
    static inline const QString kNotice = QStringLiteral("即将上线，敬请期待");

    explicit LSPVTryViewController(QObject* parent = nullptr);

    QString stringUrl() const { return m_stringUrl; }
    void setStringUrl(const QString& url) { m_stringUrl = url; }
    QString stringTitleName() const { return m_stringTitleName; }
    void setStringTitleName(const QString& title) { m_stringTitleName = title; }

    void zhuanPanAction(QAbstractButton* sender = nullptr);
    void shakeAction(QAbstractButton* sender = nullptr);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNotice();

    QString m_stringUrl;
    QString m_stringTitleName;
};

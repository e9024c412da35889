#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

// The try-your-luck page, given its link and title by the mall home. Not built yet: it keeps
// what it was given, shows the title and tells the resident the page is not there yet
// ("notBuiltLabel").
class LSPVTryViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit LSPVTryViewController(QObject* parent = nullptr);

    QString stringUrl() const { return m_stringUrl; }
    void setStringUrl(const QString& url) { m_stringUrl = url; }
    QString stringTitleName() const { return m_stringTitleName; }
    void setStringTitleName(const QString& title) { m_stringTitleName = title; }

protected:
    void viewDidLoad() override;

private:
    QString m_stringUrl;
    QString m_stringTitleName;
};

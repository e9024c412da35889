#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QLabel;

// A help answer of a title and a text (titleStr, contentStr set by the opener). The text has a
// line spacing of 8, a first-line indent of 20 and a tail indent of -3, left-aligned.
//
// Object names for tests: "titleLabel", "contentLabel".
class PVHelpDefaultViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVHelpDefaultViewController(QObject* parent = nullptr);

    QString titleStr() const { return m_titleStr; }
    void setTitleStr(const QString& titleStr) { m_titleStr = titleStr; }
    QString contentStr() const { return m_contentStr; }
    void setContentStr(const QString& contentStr) { m_contentStr = contentStr; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_titleStr;
    QString m_contentStr;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_contentLabel;
};

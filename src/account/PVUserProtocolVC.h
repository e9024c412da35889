#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QPlainTextEdit;

// The user agreement, "用户协议": the fixed text of the agreement a registration concludes, in a
// read-only text view below the navigation bar (the screen's width, its height less 64), which
// scrolls within it. The registration page pushes a new one from its agreement link.
//
// Object name: "textView".
class PVUserProtocolVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTextPath = QStringLiteral(":/account/user-agreement.txt");
    // The space between the text and the view's edges.
    static constexpr int kTextMargin = 15;
    // The agreement's text.
    static QString agreementText();

    explicit PVUserProtocolVC(QObject* parent = nullptr);
    ~PVUserProtocolVC() override;

    QPlainTextEdit* textView() const;

protected:
    void viewDidLoad() override;

private:
    QPointer<QPlainTextEdit> m_textView;
};

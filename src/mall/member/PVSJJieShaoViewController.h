#pragma once

#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>

// "详细介绍": a merchant's introduction text (handed over in `aduidStr`), in full on a white
// panel; "无" for an empty text.
class PVSJJieShaoViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("详细介绍");
    static constexpr int kMaxTextHeight = 1000;

    explicit PVSJJieShaoViewController(QObject* parent = nullptr);

    void setAduidStr(const QString& text) { m_aduidStr = text; }

    QLabel* lable() const { return m_lable; }
    QWidget* backView() const { return m_backView; }

protected:
    void viewDidLoad() override;

private:
    QString m_aduidStr;
    QPointer<QLabel> m_lable;
    QPointer<QWidget> m_backView;
};

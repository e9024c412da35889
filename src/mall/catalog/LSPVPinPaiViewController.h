#pragma once

#include "shell/PVBaseViewController.h"

#include <QString>

// The recommended service merchants of a village ("品牌推荐"). So far it holds what its openers
// rely on: made directly, given the village it lists for (setVid) and pushed.
class LSPVPinPaiViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("品牌推荐");

    explicit LSPVPinPaiViewController(QObject* parent = nullptr);
    ~LSPVPinPaiViewController() override;

    QString vid() const { return m_vid; }
    void setVid(const QString& vid) { m_vid = vid; }

private:
    QString m_vid;
};

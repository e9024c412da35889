#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QPushButton>

// The camera's live view ("PVNewCamraShowVC", "视频显示"): the video area (no camera is reached:
// it stays dark), the security settings ("securityBtnOutlet") and the function settings
// ("setBtnOutlet"); history does nothing. Back returns to the security sensor list below, past
// the add flow, or one page when there is none. Object names: "cameraShowViewOutlet",
// "historyBtnOutlet", "setBtnOutlet", "securityBtnOutlet".
class PVNewCamraShowVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVNewCamraShowVC(QObject* parent = nullptr);

    // Kept for a camera service; nothing sets or reads it.
    QString cameraCid() const { return m_cameraCid; }
    void setCameraCid(const QString& cid) { m_cameraCid = cid; }
    QPushButton* historyBtnOutlet() const { return m_historyBtnOutlet; }
    QPushButton* setBtnOutlet() const { return m_setBtnOutlet; }
    QPushButton* securityBtnOutlet() const { return m_securityBtnOutlet; }

    void historyBtnListern(QPushButton* sender);
    void setBtnListern(QPushButton* sender);
    void securityBtnListern(QPushButton* sender);
    void back(QAbstractButton* sender) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_cameraCid;
    QPointer<QWidget> m_cameraShowViewOutlet;
    QPointer<QPushButton> m_historyBtnOutlet;
    QPointer<QPushButton> m_setBtnOutlet;
    QPointer<QPushButton> m_securityBtnOutlet;
};

#pragma once

#include "platform/services/AnimatedImageView.h"
#include "shell/PVBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The camera add flow's binding step ("PVNewCamraAddOverVC", "绑定设备"): the connecting animation
// ("SH_camaraConnect.gif") plays while the page shows; its button opens the camera's live view.
// Back returns to the Wi-Fi step at once. Object names: "camaraGifImgOutlet",
// "camaraBindLblOutlet", "helpBtnOutlet".
class PVNewCamraAddOverVC final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVNewCamraAddOverVC(QObject* parent = nullptr);

    AnimatedImageView* camaraGifImgOutlet() const { return m_camaraGifImgOutlet; }
    QPushButton* helpBtnOutlet() const { return m_helpBtnOutlet; }
    void helpBtnListern(QPushButton* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QPointer<AnimatedImageView> m_camaraGifImgOutlet;
    QPointer<QLabel> m_camaraBindLblOutlet;
    QPointer<QPushButton> m_helpBtnOutlet;
};

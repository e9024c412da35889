#pragma once

#include "PVNewOpenDoorRedView.h"
#include "shell/PVBaseViewController.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

class QAbstractButton;

// The red-packet page: when a door opening over the network won a red packet, it dims the page it
// is shown over and slides the card (PVNewOpenDoorRedView) down from above the screen to the
// middle (0.5 s). The card is 451 points high with a coupon and cash, 326 with the coupon only,
// 316 with the cash only. Only the card's close button (through "closeOpenDoorRed") and a tap on
// a coupon that has a link close it; the link then opens in the web page ("pushWeb" {"url"}) once
// the page has gone. The app delegate makes one at launch and shows it on "OpenOpenDoorRed"; the
// card is made at the first show and refilled by every later one.
//
// Object names for tests: "contentView" (the sliding container), and the card's.
class PVNewOpenDoorRedVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr double kSlideInDuration = 0.5;

    explicit PVNewOpenDoorRedVC(QObject* parent = nullptr);
    ~PVNewOpenDoorRedVC() override;

    // Fills the page's view with `bgColor`, fills the card with the red-packet record and presents
    // the page over `controller` (the frame is not used).
    void showInViewController(ViewController* controller, const QRect& frame, const QColor& bgColor,
                              const QVariantMap& openRedDic);
    // Makes the container and card at the first call, then fills the card and puts the container
    // back above the screen.
    void setContentViewData(const QVariantMap& record);
    // Shows the status bar and dismisses the page, animated; dismissVC then posts "pushWeb" with
    // the coupon's link.
    void dismiss();
    void dismissVC();
    // The coupon button's action: dismissVC when the coupon has a link, else nothing.
    void btnClickPush(QAbstractButton* sender);

    QWidget* contentView() const { return m_contentView; }
    PVNewOpenDoorRedView* card() const { return m_card; }
    qreal contentHeight() const { return m_contentHeight; }

protected:
    void viewDidLoad() override;

private:
    void waitPP();
    QRect aboveScreen() const;

    QPointer<QWidget> m_contentView;
    QPointer<PVNewOpenDoorRedView> m_card;
    qreal m_contentHeight = 451;
};

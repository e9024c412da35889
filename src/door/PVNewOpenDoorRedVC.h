#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QRect>
#include <QVariantMap>

// The red-packet page: a panel that rises from below the screen over a tinted cover when a door
// opening won a red packet, holding the packet (openRedDic). A tap on the cover closes it. The app
// delegate makes one at launch and shows it on "OpenOpenDoorRed".
//
// Object names for tests: "openRedCover", "openRedPanel".
class PVNewOpenDoorRedVC final : public ViewController {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.3;

    explicit PVNewOpenDoorRedVC(QObject* parent = nullptr);
    ~PVNewOpenDoorRedVC() override;

    // Covers `controller`'s view with `bgColor` and slides the panel from `frame` (its height is
    // the panel's, its top just below the screen) up to the bottom of the screen.
    void showInViewController(ViewController* controller, const QRect& frame, const QColor& bgColor,
                              const QVariantMap& openRedDic);
    QVariantMap openRedDic() const { return m_openRedDic; }
    bool isShowing() const;
    void dismiss();

protected:
    void loadView() override;

private:
    QVariantMap m_openRedDic;
    QPointer<QWidget> m_panel;
};

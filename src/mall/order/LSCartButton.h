#pragma once

#include "platform/ui/views/BadgeButton.h"

#include <QPoint>

struct Notification;
class ViewController;

// The cart button of the mall pages: a badge button showing the cart count (LSCartCount) that
// opens a new cart page on the selected tab. Made in code or from a page's layout, it sets itself
// up the same way: its own tap runs pushCartMore, it observes "refuBadge", "changeCaryBadge" and
// "removeBadge", shows the stored count and places its badge for the visible page (resetY). It
// stops observing when it goes.
class LSCartButton final : public BadgeButton {
    Q_OBJECT
public:
    static constexpr QPoint kDefaultBadgeOffset{17, -8};

    explicit LSCartButton(QWidget* parent = nullptr);
    ~LSCartButton() override;

    // The tap: behind the login gate, a new cart page pushed on the selected tab; on one of the
    // four product list pages (CartListPage) the cart page gets a refresh callback for it.
    void pushCartMore();
    // false while logged in; otherwise presents the login pages from the selected tab and says true.
    bool isGoToLoginVC();
    void refus(const Notification& notification);
    void changeCartBadge(const Notification& notification);
    void removeBadge(const Notification& notification);
    // Places the badge for the page visible on the selected tab now: where that page puts it
    // (CartBadgePage), or the standard place.
    void resetY();

private:
    // Shows `text` as the badge and keeps it as the holder's count and the stored count.
    void keepBadge(const QString& text);
};

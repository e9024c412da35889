#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>

class FEPopupMenuController;
class PVCustomTitleView;
class QAbstractButton;

// The smart-home tab's root page ("myVillageViewController" of "Main"): the title bar over a
// "即将上线，敬请期待" view. The title's user button opens the user-centre drawer, its product button
// the smart-home pages (login gate, selected village), the village name "小区切换" (whose choice
// becomes the title) or, logged out, the village picker. The drawer lives in one slot shared by
// every page of this class: each new page's drawer replaces the one there.
class myVillageViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kComingSoon = QStringLiteral("即将上线，敬请期待");

    explicit myVillageViewController(QObject* parent = nullptr);
    ~myVillageViewController() override;

    // The class-wide drawer slot.
    static FEPopupMenuController* sharedDrawer();

    PVCustomTitleView* customTitleView();
    void navTabarTouchAction(QAbstractButton* sender);
    // Observer of "ChangeCommunity": nothing to reload on this page.
    void reFreshData();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QPointer<PVCustomTitleView> m_customTitleView;
};

#pragma once

#include "platform/ui/navigation/TabBar.h"
#include "platform/ui/navigation/ViewController.h"

#include <QList>
#include <QPointer>
#include <QRect>

// Pages side by side, one shown at a time: the controller's view holds the selected page's view
// and, at the bottom, the platform tab bar (TabBar, 49 points). The selected page's view fills the
// view above the tab bar, or all of it when the tab bar is hidden or slid away (it slides away
// while the selected navigation controller shows a page above its root that hides the bottom bar
// when pushed). Selecting another page makes the old one disappear and the new one appear (when
// the controller is on screen), without animation.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject* parent = nullptr);
    ~TabBarController() override;

    QList<ViewController*> viewControllers() const;
    // Keeps the selected page when it is among the new ones, else selects the first.
    void setViewControllers(const QList<ViewController*>& pages);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* viewController);

    TabBar* tabBar() const { return m_tabBar; }
    QRect contentRect() const;

Q_SIGNALS:
    // A tab bar button was tapped and its page selected.
    void didSelectViewController(ViewController* viewController);

protected:
    void loadView() override;
    QList<ViewController*> appearanceChildren() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void containerViewDidLoad() override;
    void select(int index);
    void layoutContent();
    void updateTitles();
    bool bottomBarSlidAway() const;

    QList<QPointer<ViewController>> m_pages;
    int m_selectedIndex = -1;
    QPointer<TabBar> m_tabBar;
};

#pragma once

#include <QObject>

// The mall's shared state object: a notice board that pages write before opening the next page,
// and a box of small utilities the mall pages share. One instance (defaultHelper).
class LSRequestObj : public QObject {
    Q_OBJECT
public:
    static LSRequestObj* defaultHelper();

    // Swipe-back pops to the root page when set; every push clears it.
    bool isToRootViewController() const { return m_isToRootViewController; }
    void setIsToRootViewController(bool value) { m_isToRootViewController = value; }
    // The bottom bar slides back in at once (no animation) when a tab's root page appears.
    bool isNoAnimation() const { return m_isNoAnimation; }
    void setIsNoAnimation(bool value) { m_isNoAnimation = value; }

private:
    bool m_isToRootViewController = false;
    bool m_isNoAnimation = false;
};

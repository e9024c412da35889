#pragma once

#include "platform/ui/lists/ScrollViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class PageControl;
class PVAppDelegate;
class ScrollView;

// The door key grid of the door-key pop-up (nib "DoorView"): one key per door row, nine to a
// page in a horizontally paged area with a page control, or, with no rows, an empty state that
// sends the user to bind a house or offers a reload. Every tap (a key, or the empty state's
// button) goes to the target the pop-up gives (touchDoorDelegate); the pop-up reads the key's tag
// (its row's position plus 1) or the button's attached dictionary (c_testRunTime: {"key":
// "goBing"} or {"key": "reLoad"}).
//
// Keys are W/3 wide and as high (15 less on screens up to 568 points high); within a page the
// first three keys form the bottom row, the next three the middle one, the last three the top
// one; one door alone sits in the middle with its own picture. A door of species 1 opens only
// over its module's Wi-Fi: while the phone is on none (no doorData), its key has the
// "DoorList_key_duLi" picture and takes no taps.
//
// Object names for tests: "doorScroView", "mPageControl", "doorKey" (every key), "emptyStateButton",
// "emptyStateInfo" (the info row) with "emptyStateLabel" in it; a key's picture name is its
// property "imageName".
class DoorView final : public QWidget, private ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr char kNibName[] = "DoorView";
    // The name of a key's picture, kept on the key.
    static constexpr char kImageNameProperty[] = "imageName";
    static constexpr int kKeysPerPage = 9;
    static constexpr int kScrollTop = 15;
    static constexpr int kScrollHeightLess = 40;
    static constexpr int kEmptyButtonTop = 135;
    static inline const QString kGoBing = QStringLiteral("goBing");
    static inline const QString kReLoad = QStringLiteral("reLoad");
    static inline const QString kNoDoorsText = QStringLiteral("暂无快捷开门");
    static inline const QString kBindTitle = QStringLiteral("请绑定小区");
    static inline const QString kReloadTitle = QStringLiteral("重新加载");

    using Action = std::function<void(QWidget* control)>;

    // The nib's view (the frame passed in is not kept: the nib's own is); nullptr when the nib
    // "DoorView" is not registered.
    static DoorView* initWithFrame(const QRect& frame = {});
    // What the nib builds.
    static DoorView* loadFromNib();

    // The object that receives taps and what it runs with the tapped control. The action runs
    // while the target lives.
    void touchDoorDelegate(QObject* target, Action action);

    QList<QVariantMap> doorMuList() const { return m_doorMuList; }
    // Lays the grid out for the rows (keys, or the empty state for none).
    void setDataWith(const QList<QVariantMap>& doors);
    // Hands the tapped control to the target.
    void didSeleted(QWidget* control);
    // Has no effect.
    void reloadDooreScrollViewWithDoor(int door);

    // Made on first use, with the geometry the view has then.
    ScrollView* doorScroView();
    PageControl* mPageControl() const;

    // A key's width and height on the current screen.
    static qreal keyWidth();
    static qreal keyHeight();

protected:
    explicit DoorView(QWidget* parent = nullptr);
    void resizeEvent(QResizeEvent* event) override;

private:
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void addKey(int index, const QVariantMap& door);
    void addEmptyState();
    // The offset stays on a page that the content still has.
    void keepOffsetWithinContent();

    QList<QVariantMap> m_doorMuList;
    QPointer<ScrollView> m_doorScroView;
    QPointer<PageControl> m_mPageControl;
    QPointer<QObject> m_touchSuperVC;
    Action m_touchSuperAction;
    PVAppDelegate* m_APPdelegate = nullptr;
};

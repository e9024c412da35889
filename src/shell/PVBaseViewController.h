#pragma once

#include "platform/ui/navigation/ViewController.h"
#include "ui/LoadFailView.h"

#include <QPointer>
#include <QSize>

class PVAppDelegate;
class QAbstractButton;

// The base of the estate, account and smart-home pages: the back button (tag 9999, "backBarBtn")
// that runs back(), the page's one load-failure view, the login gate, and the busy indicator
// shown over the page dismissed whenever the page goes. back() is the page's way back
// (navigateBack()): the drag back of its navigation controller runs it too, so a page that
// replaces it (a result for its opener, a return further down, a question first) does the same
// work whichever way it is left. A touch on the page's background ends editing.
class PVBaseViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kBackButtonTag = 9999;

    explicit PVBaseViewController(QObject* parent = nullptr);
    ~PVBaseViewController() override;

    // The load-failure view in the frame (x, y, width, height): status 0 the no-data look, any
    // other the no-network look; the tip centred; the reload button titled `buttonTitle` and
    // calling reloadData, hidden when the title is empty. One view per page, reconfigured.
    void addloadfaildViewWithYPoint(double y, double x, double width, double height, int status,
                                    const QString& tips, const QString& buttonTitle);
    void addloadfaildViewWithYPoint(double y, double width, double height, int status, const QString& tips,
                                    const QString& buttonTitle);
    void addloadfaildViewWithYPoint(double y, double width, double height, int status, const QString& tips);
    LoadFailView* loadFaildView() const { return m_loadFaildView; }

    // The reload button's action; pages override it to load again.
    virtual void reloadData(QAbstractButton* sender);
    // The login gate: false while logged in, else presents the login pages and answers true.
    bool isGoToLoginVC();
    PVAppDelegate* getAppDelegate() const;

    // The left bar item: "backBarBtn" (tag 9999) of that size, running back(); 9 x 18 points
    // unless the page asks for another size.
    void setBackBarButton(const QSize& size);
    // The page's way back, run by its back button (the sender) and by the drag back (no sender):
    // dismisses the busy indicator and pops the page, animated. Pages replace it.
    virtual void back(QAbstractButton* sender);
    virtual void toShopCar(QAbstractButton* sender);

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override; // closes its busy indicator, unless covered
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A press on the page's background (not taken by a control): ends editing in the key window.
    virtual void touchesBegan();

private:
    // Another page, opened from this one or from a page it lies in, is coming over it (pushed onto
    // its stack or presented).
    bool isCoveredByOpenedPage() const;
    QPointer<LoadFailView> m_loadFaildView;
};

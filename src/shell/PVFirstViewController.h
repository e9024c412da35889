#pragma once

#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/ScrollViewDelegate.h"
#include "platform/ui/navigation/ViewController.h"

#include <QPointer>

class QPushButton;

// The guide shown once per app version over the home page: pages of pictures that the user pages
// through sideways, left with the button on the last one. The pages come from the nib
// kNibName, or kNibName4s on a screen 480 points high (nibNameForScreen()); registerNibs() makes
// both: three pictures a screen wide each, paging, the button at the foot of the last.
//
// Object names: "pageScroll", "gotoMainViewBtn".
class PVFirstViewController final : public ViewController, private ScrollViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNibName = QStringLiteral("PVFirstViewController");
    static inline const QString kNibName4s = QStringLiteral("PVFirstViewController4s");
    static inline const QString kButtonText = QStringLiteral("立即体验");

    explicit PVFirstViewController(const QString& nibName, QObject* parent = nullptr);

    static QString nibNameForScreen();
    static void registerNibs();

    ScrollView* pageScroll() const { return m_pageScroll; }
    QPushButton* gotoMainViewBtn() const { return m_gotoMainViewBtn; }
    // Dismisses the guide without animation: the home page is in front again.
    void gotoMainView();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QString m_nibName;
    QPointer<ScrollView> m_pageScroll;
    QPointer<QPushButton> m_gotoMainViewBtn;
};

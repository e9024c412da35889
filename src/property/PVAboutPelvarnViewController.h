#pragma once

#include "platform/ui/navigation/ViewController.h"

#include <QPointer>

class QLabel;
class QTextBrowser;
#include "platform/ui/lists/ScrollView.h"

// "关于栎邻居": the app's picture, name, version (the bundle's short version string, shown as it
// is) and the operator's introduction in a scroll view. The picture is 864 points high on screens
// wider than 375 points, else the layout's own height; the scroll range is its height + 142.
//
// Object names for tests: "scrollView", "ruanjianbanben", "infoTxv", "aboutPicture".
class PVAboutPelvarnViewController final : public ViewController {
    Q_OBJECT
public:
    static constexpr int kLayoutPictureHeight = 560;
    static constexpr int kWidePictureHeight = 864;

    explicit PVAboutPelvarnViewController(QObject* parent = nullptr);

    // The picture's height constraint.
    int imgHeight() const { return m_imgHeight; }
    ScrollView* scrollView() const { return m_scrollView; }
    QLabel* ruanjianbanben() const { return m_ruanjianbanben; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int m_imgHeight = kLayoutPictureHeight;
    QPointer<ScrollView> m_scrollView;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_ruanjianName;
    QPointer<QLabel> m_ruanjianbanben;
    QPointer<QTextBrowser> m_infoTxv;
};

#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>

class QLabel;
#include "platform/ui/lists/TableView.h"

// The sub-account binding help: four steps, each with its picture; the selected step (one value
// for the class, 0 whenever such a page loads) shows its marker and picture. The first picture
// keeps the layout's height until a step is tapped; a tapped step's picture is as high as the
// picture itself.
//
// Object names for tests: "contentImgOutlet", "tableViewOutlet".
class PVHelpSubAccessBindVC final : public PVBaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLayoutPictureHeight = 300;

    explicit PVHelpSubAccessBindVC(QObject* parent = nullptr);
    ~PVHelpSubAccessBindVC() override;

    static int selectedStep();
    // The picture's height constraint and the picture shown.
    int contentImgHeight() const { return m_contentImgHeight; }
    QString pictureName() const { return m_pictureName; }
    TableView* tableViewOutlet() const { return m_tableViewOutlet; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showPicture(const QString& name);

    int m_contentImgHeight = kLayoutPictureHeight;
    QString m_pictureName;
    QPointer<QLabel> m_contentImgOutlet;
    QPointer<TableView> m_tableViewOutlet;
};

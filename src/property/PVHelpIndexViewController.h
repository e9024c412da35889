#pragma once

#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QStringList>

class QPushButton;
#include "platform/ui/lists/TableView.h"

// "帮助": the questions of one group, binding a house (bindHelpBtn, selected at first) or opening
// doors (useHelpBtn); a question opens its answer: a text page, a tall picture or the
// sub-account binding help.
//
// Object names for tests: "mTableView", "bindHelpBtn", "useHelpBtn".
class PVHelpIndexViewController final : public PVBaseViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("helpIndexCell");
    static constexpr int kQuestionTag = 1001;

    explicit PVHelpIndexViewController(QObject* parent = nullptr);
    ~PVHelpIndexViewController() override;

    void selectHelpType(QPushButton* sender);
    QStringList bindHelpData() const { return m_bindHelpData; }
    QStringList useHelpData() const { return m_useHelpData; }
    TableView* mTableView() const { return m_mTableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QStringList rows() const;
    void setSelected(QPushButton* button, bool selected);
    void openText(const QString& title, const QString& content);
    void openPicture(const QString& imageName, int imageHeight);

    QPointer<TableView> m_mTableView;
    QPointer<QPushButton> m_bindHelpBtn;
    QPointer<QPushButton> m_useHelpBtn;
    QStringList m_bindHelpData;
    QStringList m_useHelpData;
};

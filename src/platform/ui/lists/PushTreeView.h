#pragma once

#include "platform/foundation/InterfacePointer.h"
#include "platform/ui/lists/IndexPath.h"
#include "platform/ui/lists/PushTreeViewDataSource.h"
#include "platform/ui/lists/PushTreeViewDelegate.h"
#include "platform/ui/lists/TableView.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;

// A list that walks down a tree one level at a time: each level is a list of its own (a
// TableView), asked from the data source with the level's number. A tap on a row of a level that
// has a next level tells the delegate and shows the next level at once, with whatever rows the data
// source holds for it then (reloadData() brings in the rows that come later). Above every level but
// the top a back bar leads up one level; the lists of the levels left keep their scroll positions.
// The delegate hears of every change of the shown level before it happens.
//
// Object names: "pushTreeBackButton" (the back bar), "pushTreeLevel<N>" (the list of level N).
class PushTreeView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBackBarHeight = 36;

    explicit PushTreeView(QWidget* parent = nullptr);
    ~PushTreeView() override;

    // Not owned; an object that is also a QObject is dropped when it is destroyed.
    PushTreeViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(PushTreeViewDataSource* dataSource);
    PushTreeViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PushTreeViewDelegate* delegate);

    // Cells by reuse identifier, for the lists of every level.
    void registerCellFactory(const QString& identifier, TableView::CellFactory factory);
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const IndexPath& indexPath,
                                                     int level);

    // The title of the back bar ("‹" unless set).
    void setBackTitle(const QString& title);

    int currentLevel() const { return m_level; }
    // The list of a level once it has been shown, else nullptr.
    TableView* tableViewAtLevel(int level) const;
    // Asks the rows of every level shown so far again.
    void reloadData();
    // Shows the level below the current one (as a tap on a row does).
    void pushNextLevel();
    // Shows the level above the current one; nothing at the top level.
    void popLevel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Level;

    Level* levelAt(int level);
    void showLevel(int level);
    void layoutLevels();
    void rowTapped(int level, const IndexPath& indexPath);

    InterfacePointer<PushTreeViewDataSource> m_dataSource;
    InterfacePointer<PushTreeViewDelegate> m_delegate;
    QHash<QString, TableView::CellFactory> m_factories;
    std::vector<std::unique_ptr<Level>> m_levels;
    QPointer<QPushButton> m_backButton;
    int m_level = 0;
};

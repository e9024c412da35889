#pragma once

#include "Item.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class TableView;

// A bottom sheet of rows of an icon and a text, under an optional title row, with a "取消" row
// below them. Shown, it covers the whole window, dims it (black at 0.35) and slides its panel up
// from the bottom edge in 0.25 s; a tap on the dimmed area, on "取消" or on an item row slides it
// away again and removes it. An item row also tells the delegate at once (didSelectIndex of
// DownSheetDelegate, when the delegate implements it): with a title row the first entry is 1.
// A sheet is shown once; callers make a new one for each opening.
//
// Object names for tests: "sheetTable", "sheetCancel", "customerView".
class PicAndTextActionSheet final : public QWidget, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;
    static constexpr double kDuration = 0.25;
    static inline const QString kCancelText = QStringLiteral("取消");
    static inline const QString kTitleCellIdentifier = QStringLiteral("TitleCell");

    // Builds the sheet off screen; `title` empty: no title row.
    PicAndTextActionSheet(const QList<Item>& list, const QString& title, QWidget* parent = nullptr);

    // Any object; it is told of the chosen row when it implements DownSheetDelegate.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    // Puts the sheet over the app's window, on top, and opens it (`page` is not used for placing).
    void showInView(QWidget* page);
    void animeData();
    void tappedCancel();

    QList<Item> listData() const { return m_listData; }
    QString title() const { return m_title; }
    TableView* tableview() const { return m_tableview; }
    QWidget* customerView() const { return m_customerView; }

private:
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool hasTitle() const { return !m_title.isEmpty(); }

    QList<Item> m_listData;
    QString m_title;
    QPointer<QObject> m_delegate;
    TableView* m_tableview;
    QLabel* m_cancel;
    QWidget* m_customerView;
    bool m_closing = false;
};

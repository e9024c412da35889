#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class PickerViewDataSource;
class PickerViewDelegate;
class QScrollArea;

// The phone's spinning-wheel picker: components side by side, each a column of rows of which the
// selected one sits in the middle band. A person chooses a row by tapping it, by dragging its
// column (the row nearest the band where the drag ends) or by turning the mouse wheel over its
// column (one row per step); each scrolls the row to the middle and tells the delegate. Rows are filled from
// the delegate (a view of its own, or a title) when the data source is set and on reloadAllComponents().
// Object names: "PickerViewComponent<n>" (a column), "PickerViewSelectionBand".
class PickerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;

    explicit PickerView(QWidget* parent = nullptr);
    ~PickerView() override;

    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate);
    void reloadAllComponents();

    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 for a component that does not exist.
    int selectedRowInComponent(int component) const;
    // Moves the component to the row without telling the delegate (as the phone does).
    void selectRow(int row, int component, bool animated);
    // The view that shows a row (nullptr outside the rows).
    QWidget* viewForRow(int row, int component) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Column {
        QPointer<QScrollArea> area;
        QPointer<QWidget> content;
        QList<QPointer<QWidget>> rows;
        int selected = 0;
    };

    void layoutColumns();
    void scrollToSelected(const Column& column, bool animated);
    void choose(int component, int row);
    // A drag over a column has ended: the row nearest the band is chosen.
    void settle(const QScrollArea* area);
    int padding() const;

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    QList<Column> m_columns;
    QPointer<QWidget> m_band;
};

#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QLabel>
#include <QPointer>

// A cell of the room and device editors' icon grids ("chooseImgCell"), its parts found by tag as
// well: 1000 the icon, 1001 the chosen mark, 1002 the line above the first row, 1004 the line left
// of the first column.
class RoomIconCell final : public CollectionViewCell {
    Q_OBJECT
public:
    explicit RoomIconCell(QWidget* parent = nullptr);

    QLabel* chosenMark() const { return m_chosen; }
    QString iconName() const { return m_iconName; }

    // Icon n ("SH_Class_Room_<n>"), chosen or not; the decoration lines by n's place in the grid.
    void setIcon(int n, bool chosen);
    // The picture of that name as icon n of a grid of four columns, chosen or not.
    void setIcon(const QString& imageName, int n, bool chosen);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_chosen;
    QPointer<QWidget> m_topLine;
    QPointer<QWidget> m_leftLine;
    QString m_iconName;
};

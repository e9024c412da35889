#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>

class QLabel;

// A mall list row: a title, a time and two mark
// views, red and yellow. It has no behaviour beyond the table cell's own.
//
// Object names for tests: "titleLable", "timeLable", "redView", "yellowView".
class PVMallTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit PVMallTableViewCell(QWidget* parent = nullptr);

    QLabel* titleLable() const { return m_titleLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QWidget* redView() const { return m_redView; }
    QWidget* yellowView() const { return m_yellowView; }

private:
    QPointer<QLabel> m_titleLable;
    QPointer<QLabel> m_timeLable;
    QPointer<QWidget> m_redView;
    QPointer<QWidget> m_yellowView;
};

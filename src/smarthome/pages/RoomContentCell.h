#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// A device or scene row of the grouped smart-home tables ("roomContentCell"; the scene list's
// "commonSceneCell", "defineTimeSceneCell" and "linkagSceneCell"), its parts found by tag as
// well: 1000 the icon, 1001 the name, 1002 the time of the last operation, 1003 the more button
// (the table's drawing gives it its action tag), 1004 the separator line and, in a row made with
// one, 1005 the detail line under the time.
class RoomContentCell final : public TableViewCell {
    Q_OBJECT
public:
    explicit RoomContentCell(QWidget* parent = nullptr);
    RoomContentCell(const QString& reuseIdentifier, bool withDetail, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* timeLabel() const { return m_time; }
    QPushButton* moreButton() const { return m_more; }
    // The detail line; nullptr in a row made without one.
    QLabel* detailLabel() const { return m_detail; }
    QWidget* separatorLine() const { return m_line; }
    // The icon's picture name as last set.
    QString iconName() const { return m_iconName; }
    void setIconName(const QString& name);
    // The time line: "操作时间：" and the time of the last operation; empty for a device or scene
    // that has none (never run).
    void setHandleTime(const QString& time);
    // The separator line's x and width; it lies along the bottom of the row, 1 point high.
    void setSeparatorSpan(int x, int width);

    void layoutSubviews() override;

private:
    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_time;
    QPointer<QLabel> m_detail;
    QPointer<QPushButton> m_more;
    QPointer<QWidget> m_line;
    QString m_iconName;
    int m_lineX = 15;
    int m_lineWidth = 0;
};

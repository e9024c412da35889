#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QLabel>
#include <QPointer>

// A cell of the room list's grid ("roomCell00", "roomCell01", "roomCell02"), its parts found by
// tag as well: 1000 the name, 1001 the icon, 1002 the mark badge of the edit mode.
class RoomListCell final : public CollectionViewCell {
    Q_OBJECT
public:
    explicit RoomListCell(QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* badgeView() const { return m_badge; }
    // The picture names as last set ("" for the badge while it is hidden).
    QString iconName() const { return m_iconName; }
    QString badgeName() const { return m_badgeName; }

    void setRoom(const QString& iconName, const QString& name);
    // "2" hides the badge, "0" shows "SH_roomListDeleteRoomBG", "1" "SH_addRoomChooseImg".
    void setMark(const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_badge;
    QString m_iconName;
    QString m_badgeName;
};

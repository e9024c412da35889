#pragma once

#include "platform/ui/lists/Carousel.h"

// A paging carousel with a door mode: with chooseOpenDoor 1, the current page shows the name and
// the last opening time of a stored door in its labels tagged 10000 (name) and 10001 (time). The
// door is the row at the current page's index among the selected village's doors ("DoorID" "-1"),
// or among the rows of the door last met over a door module's Wi-Fi ("DoorID" a door id). A row
// without an opening time empties the time label and moves the name label 10 points down. Only
// a page that already has a view is filled, so a view just obtained from the host is filled by
// the next layout (a scroll movement, a layout pass or reloadOpenDoorData).
//
// No page hosts it yet: a door page gives the pages and switches the door mode on.
class DoorCarousel final : public Carousel {
    Q_OBJECT
public:
    static constexpr int kNameLabelTag = 10000;
    static constexpr int kTimeLabelTag = 10001;

    explicit DoorCarousel(QWidget* parent = nullptr);

    // The first page whose trailing edge lies beyond the leading edge of the view, as found by the
    // last horizontal layout of the visible pages.
    int chooseIndex() const { return m_chooseIndex; }
    void setChooseIndex(int index) { m_chooseIndex = index; }
    // 1 switches the door mode on; any other value leaves it off.
    int chooseOpenDoor() const { return m_chooseOpenDoor; }
    void setChooseOpenDoor(int mode) { m_chooseOpenDoor = mode; }

    // Lays the visible pages out again; in door mode the current page's labels are filled anew
    // (after "DoorID" or the stored door rows changed).
    void reloadOpenDoorData();

protected:
    void firstVisibleItemFound(int index) override;
    void layOutExistingItem(int index, QWidget* view) override;

private:
    int m_chooseIndex = 0;
    int m_chooseOpenDoor = 0;
};

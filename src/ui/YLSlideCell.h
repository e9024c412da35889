#pragma once

#include "platform/ui/lists/TableView.h"

// One page of a slide view: a list that the slide view's delegate fills, told which page it shows.
class YLSlideCell : public TableView {
    Q_OBJECT
public:
    explicit YLSlideCell(QWidget* parent = nullptr);

    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

private:
    qint64 m_index = 0;
};

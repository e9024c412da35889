#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// A thin separator of the mall home's tiles and templates, RGB (228, 228, 228), that keeps to an
// edge of a view as the views resize: added to `parent`, it lies on an edge of `anchor` (the
// parent itself or a sibling inside it) and spans the parent between two insets.
//
// The line is half a point on the phone; our windows draw one logical pixel per point, so it is
// one pixel thick.
class SeparatorLine final : public QWidget {
    Q_OBJECT
public:
    enum class Place {
        AlongTop,    // horizontal, its top side on the anchor's top edge
        AlongBottom, // horizontal, its bottom side on the anchor's bottom edge
        UnderBottom, // horizontal, its top side on the anchor's bottom edge
        AlongLeft,   // vertical, its left side on the anchor's left edge
        AlongRight,  // vertical, its right side on the anchor's right edge
        RightOf,     // vertical, its left side on the anchor's right edge
    };
    static constexpr int kThickness = 1;
    static QColor color() { return QColor(228, 228, 228); }

    // A horizontal line runs from `start` points inside the parent's left edge to `end` points
    // short of its right edge; a vertical one from `start` below the parent's top to `end` above
    // its bottom.
    SeparatorLine(QWidget* parent, QWidget* anchor, Place where, int start = 0, int end = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    Place m_place;
    int m_start;
    int m_end;
};

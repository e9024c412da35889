#pragma once

#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/views/Tag.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;

// A prototype cell of the account pages' storyboard tables, built in code: the page finds its
// parts by tag. Each part is placed by its distance from the left edge, its top, its distance from
// the right edge and its height, so it stretches with the row; or, with a fixed width, pinned to
// the left or the right edge. A top of kCentred centres the part vertically, kBottom puts it on the bottom
// edge. finish() applies the storyboard's font rule once the parts are in.
class TaggedCell final : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kCentred = -1;
    static constexpr int kBottom = -2;
    struct Place {
        int left = 0; // below 0: pinned to the right edge
        int top = 0;  // or kCentred, kBottom
        int right = 0;
        int height = 0;
        int width = 0; // 0: stretched between left and right
    };
    static Place stretched(int left, int top, int right, int height) { return {left, top, right, height, 0}; }
    static Place atLeft(int left, int top, int width, int height) { return {left, top, 0, height, width}; }
    static Place atRight(int right, int top, int width, int height) {
        return {-1, top, right, height, width};
    }

    explicit TaggedCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // A label in the system font of that size and colour.
    QLabel* addLabel(int tag, const Place& place, qreal fontSize, const QColor& colour);
    // Any widget (parented to the content view).
    QWidget* addView(QWidget* view, int tag, const Place& place);
    // A 1-point line along the bottom, from `left` to the right edge.
    void addBottomLine(const QColor& colour, int left = 0);
    // The storyboard's font rule over the labels and buttons added so far.
    void finish();

    template <class T> T* tagged(int tag) const { return qobject_cast<T*>(Tag::find(contentView(), tag)); }

    void layoutSubviews() override;

private:
    struct Part {
        QPointer<QWidget> widget;
        Place place;
    };
    QList<Part> m_parts;
};

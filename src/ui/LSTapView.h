#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class TapGestureRecognizer;

// A tile of the home-page templates and shop pages that runs a callback when tapped anywhere on
// it. It is laid out by a nib: once the nib has put its subviews in place it calls awakeFromNib(),
// which makes the subviews take no touches (a tap on a picture or a label of the tile is the
// tile's) and gives the tile its tap recogniser. Without a callback a tap does nothing.
class LSTapView : public QWidget {
    Q_OBJECT
public:
    explicit LSTapView(QWidget* parent = nullptr);

    void awakeFromNib();
    // Replaces any earlier callback.
    void setTapBlock(std::function<void()> tapBlock) { m_tapBlock = std::move(tapBlock); }

private:
    void tapAction();

    std::function<void()> m_tapBlock;
    QPointer<TapGestureRecognizer> m_tap;
};

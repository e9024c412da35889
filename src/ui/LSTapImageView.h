#pragma once

#include <QLabel>
#include <functional>

// An image view that runs a callback on each tap (the small category tile of the mall home page,
// say), whether a nib or the code made it.
class LSTapImageView final : public QLabel {
    Q_OBJECT
public:
    explicit LSTapImageView(QWidget* parent = nullptr);

    // Replaces any earlier callback.
    void setTapBlock(std::function<void()> tapBlock) { m_tapBlock = std::move(tapBlock); }

private:
    void tapAction();

    std::function<void()> m_tapBlock;
};

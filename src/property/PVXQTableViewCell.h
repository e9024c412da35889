#pragma once

#include "platform/ui/lists/TableViewCell.h"

#include <QPointer>
#include <QString>

class QLabel;

// The row of the notice, system-message and alarm lists (reuse identifier "cell"): the title
// (tag 1001), the second line (2221: the village or the alarm's place), the time (1002) and the
// red unread dot (1003), with a yellow mark at the left edge. The list fills the parts by tag;
// the cell has no behaviour of its own.
class PVXQTableViewCell final : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("cell");
    static constexpr int kTitleTag = 1001;
    static constexpr int kSecondLineTag = 2221;
    static constexpr int kTimeTag = 1002;
    static constexpr int kDotTag = 1003;

    explicit PVXQTableViewCell(QWidget* parent = nullptr);

    QLabel* titleLable() const { return m_titleLable; }
    QLabel* xiaoQuLable() const { return m_xiaoQuLable; }
    QLabel* timeLable() const { return m_timeLable; }
    QWidget* redView() const { return m_redView; }
    QWidget* yellowView() const { return m_yellowView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QLabel> m_titleLable;
    QPointer<QLabel> m_xiaoQuLable;
    QPointer<QLabel> m_timeLable;
    QPointer<QWidget> m_redView;
    QPointer<QWidget> m_yellowView;
};

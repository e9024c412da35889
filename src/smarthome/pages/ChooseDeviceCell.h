#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QLabel>
#include <QPointer>

// A white item of the scene pages' grids (the editor's members, the trigger sensors, the member
// chooser's devices): a picture (tag 1000, "itemImage") over a name (tag 1001, "itemName"), and a
// chosen mark at the picture's corner (tag 1002, "itemMark"), hidden unless set.
class ChooseDeviceCell final : public CollectionViewCell {
    Q_OBJECT
public:
    explicit ChooseDeviceCell(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_image; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* markView() const { return m_mark; }
    // The picture's name as last set.
    QString imageName() const { return m_imageName; }
    void setItem(const QString& imageName, const QString& name, bool marked = false);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_imageName;
    QPointer<QLabel> m_image;
    QPointer<QLabel> m_name;
    QPointer<QLabel> m_mark;
};

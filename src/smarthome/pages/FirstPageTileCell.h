#pragma once

#include "platform/ui/lists/CollectionViewCell.h"

#include <QLabel>
#include <QPointer>

// A tile of the smart-home home page's grids: a picture over a name. The picture carries the
// cell's tag plus 1 and the label the tag plus 2 (the shortcut tile "shortCutCollectionCell" is
// 8000, so 8001 and 8002). Object names: "tileImage", "tileLabel".
class FirstPageTileCell final : public CollectionViewCell {
    Q_OBJECT
public:
    FirstPageTileCell(int tag, int pictureSide, QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* label() const { return m_label; }
    // The picture's name as last set ("" for none).
    QString imageName() const { return m_imageName; }
    void setTile(const QString& imageName, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_pictureSide;
    QString m_imageName;
    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_label;
};

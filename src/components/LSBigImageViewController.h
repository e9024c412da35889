#pragma once

#include "shell/LSBaseViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>

// "查看图片": the picture of the calling page's thumbnail (imageView) large, with a delete button
// at the right of the bar. Deleting asks "确定删除这张图片吗"; "确定" removes the picture from the
// calling page's list (imagesArray), stores the list in the mall state (imagesArray) and leaves
// the page, "取消" only leaves it. Leaving clears the mall state's image view.
//
// Object names: "bigImageView", "deleteBtn".
class LSBigImageViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("查看图片");
    static inline const QString kAlertTitle = QStringLiteral("提示");
    static inline const QString kAlertMessage = QStringLiteral("确定删除这张图片吗");

    explicit LSBigImageViewController(QObject* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    void setImageView(QLabel* imageView) { m_imageView = imageView; }
    // The pictures (QImage values) of the calling page.
    QVariantList imagesArray() const { return m_imagesArray; }
    void setImagesArray(const QVariantList& images) { m_imagesArray = images; }
    QLabel* bigImageView() const { return m_bigImageView; }
    QPushButton* deleteBtn() const { return m_deleteBtn; }

    void deleteImage();
    // The confirmation's answer: 0 "取消", 1 "确定"; any other index does nothing.
    void alertViewClickedButtonAtIndex(int buttonIndex);
    void initFramesize();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void leave();

    QPointer<QLabel> m_imageView;
    QPointer<QLabel> m_bigImageView;
    QPointer<QPushButton> m_deleteBtn;
    QVariantList m_imagesArray;
    qint64 m_i = 0; // deletions confirmed during this appearance
};

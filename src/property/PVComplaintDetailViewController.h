#pragma once

#include "RequestDetailPage.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// One complaint or suggestion ("投诉建议详情", scene "PVComplaintDetailViewController" of
// "MainStoryboard"), filled once from the record the list gives it: the village, the kind with its
// icon and colour, the time, the text in a framed box (line spacing 6), the photos from the
// absolute addresses of "imgUrl" (PhotoColumn: 10 points apart, in the order they were filed)
// and the office's reply (line spacing 6), or "暂未回复，请等待".
//
// Object names: the outlets' names ("scrollView", "titleLabel", "typeLabel", "typeImageView",
// "typeNameLabel", "timeLabel", "contentLabel", "borderView", "repeatStatusLabel",
// "repeatContentLanel", "answerView"); the photos are "photo" labels in answerView.
class PVComplaintDetailViewController final : public RequestDetailPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("投诉建议详情");
    static inline const QString kNoReply = QStringLiteral("暂未回复，请等待");

    explicit PVComplaintDetailViewController(QObject* parent = nullptr);

    // The photo area's height (its height constraint).
    int answerViewHeight() const { return m_answerViewHeight; }

protected:
    void buildContent(QWidget* content) override;
    void loadUI() override;

private:
    void loadPhotos();
    void setAnswerViewHeight(int height);
    // Places the parts below the text box one below the other.
    void layoutParts();

    QPointer<QLabel> m_typeLabel;
    QPointer<QLabel> m_typeImageView;
    QPointer<QLabel> m_typeNameLabel;
    QPointer<QLabel> m_timeLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QWidget> m_borderView;
    QPointer<QLabel> m_repeatStatusLabel;
    QPointer<QLabel> m_repeatContentLanel;
    QPointer<QWidget> m_answerView;
    int m_answerViewHeight = 0;
};

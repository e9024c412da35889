#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;

// "意见详情": one feedback message (mDic, set by the list) with the operator's reply, or
// "暂未回复，请等待！" while none has come. Filled once when the view loads.
//
// Object names for tests: the outlets' names ("feedbackContentLabel", "repeatLabel", ...).
class PVFeedbackDetailViewController final : public PVBaseViewController {
    Q_OBJECT
public:
    explicit PVFeedbackDetailViewController(QObject* parent = nullptr);

    QVariantMap mDic() const { return m_mDic; }
    void setMDic(const QVariantMap& mDic) { m_mDic = mDic; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariantMap m_mDic;
    QPointer<QLabel> m_feedbackContentLabel;
    QPointer<QLabel> m_feedbackTimeLabel;
    QPointer<QLabel> m_repeatImageView;
    QPointer<QLabel> m_repeatLabel;
    QPointer<QLabel> m_repeatContentLabel;
    QPointer<QLabel> m_repeatTimeLabel;
    QPointer<QWidget> m_answerView;
};

#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The property pages' scenes: the repair, complaint, advice and feedback pages, the help and
// about pages, the messages, and the two mall web pages that no page opens (opened on their own,
// they show a page of the operator's web server: the titled page the business consultation, the
// advertisement page the partner article). Call once at start-up (tests call it before using the scenes).
void registerPropertyScenes();

namespace PropertyScenes {

using SharedScenes::kMainStoryboard;

inline const SceneName kRepairList{kMainStoryboard, QStringLiteral("RepairVC")};
inline const SceneName kAddRepair{kMainStoryboard, QStringLiteral("PVAddRepairVC")};
inline const SceneName kRepairDetail{kMainStoryboard, QStringLiteral("AddRepairDetailVC")};
inline const SceneName kComplaintList{kMainStoryboard, QStringLiteral("PVComplaintViewController")};
inline const SceneName kAddComplaint{kMainStoryboard, QStringLiteral("PVAddCompaintViewController")};
inline const SceneName kComplaintDetail{kMainStoryboard, QStringLiteral("PVComplaintDetailViewController")};
inline const SceneName kAdvice{kMainStoryboard, QStringLiteral("AdviceVC")};
inline const SceneName kFeedback{kMainStoryboard, QStringLiteral("PVFeedbackViewController")};
inline const SceneName kFeedbackDetail{kMainStoryboard, QStringLiteral("PVFeedbackDetailViewController")};
inline const SceneName kHelpIndex{kMainStoryboard, QStringLiteral("PVHelpIndexViewController")};
inline const SceneName kHelpText{kMainStoryboard, QStringLiteral("PVHelpDefaultViewController")};
inline const SceneName kHelpPicture{kMainStoryboard, QStringLiteral("PVHelpImageDetailViewController")};
inline const SceneName kHelpSubAccessBind{kMainStoryboard, QStringLiteral("PVHelpSubAccessBindVC")};
inline const SceneName kNoticeDetail{kMainStoryboard, QStringLiteral("DetailNoticeVC")};
inline const SceneName kMessageCenter{kMainStoryboard, QStringLiteral("LSMyMessageViewController")};
inline const SceneName kTitledWebPage{kMainStoryboard, QStringLiteral("O2O_webVIewController")};
inline const SceneName kAdvertWebPage{kMainStoryboard, QStringLiteral("LSShowHTMLViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kRepairList,      kAddRepair,    kRepairDetail,      kComplaintList,  kAddComplaint,
            kComplaintDetail, kAdvice,       kFeedback,          kFeedbackDetail, kHelpIndex,
            kHelpText,        kHelpPicture,  kHelpSubAccessBind, kNoticeDetail,   kMessageCenter,
            kTitledWebPage,   kAdvertWebPage};
}

} // namespace PropertyScenes

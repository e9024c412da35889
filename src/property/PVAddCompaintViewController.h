#pragma once

#include "RequestFormPage.h"

#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class ScrollView;

// The form of a new complaint or suggestion ("添加投诉建议", scene "PVAddCompaintViewController" of
// "MainStoryboard"): the village (from "user/req/binds", one per village, the selected village's
// preselected; another one is picked in "PVChooseVillageViewController" in its "addComVC" mode),
// the kind ("0" complaint, "1" suggestion), a text of 10 to 100 UTF-16 units and up to six photos
// (three on a small-screen device) in a strip of 45-point slots. "提交" checks the entries in a
// fixed order and sends them as one multipart "advice/add"; on success the page goes back to the
// list, which loads its first page again. Every answer but a success lets the form be sent again.
//
// Object names: the outlets' names ("villageNameLabel", "chooseVillageBtn", "chooseComplaintBtn",
// "chooseSuggestionBtn", "mTextView", "holderLabel", "submitBtn", "contentView", "bgView",
// "baseScrollView"), "addPictureBtn", "mScrollView" (the photo strip); photo k is the view tagged
// 9000 + k holding its delete button 8000 + k.
class PVAddCompaintViewController final : public RequestFormPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("添加投诉建议");
    static inline const QString kChooseVillage = QStringLiteral("请选择小区");
    static inline const QString kPlaceholder =
        QStringLiteral("亲～，点击这里输入意见反馈信息，我们将为您不断改进，并在第一时间回复您");
    static inline const QString kSubmitted = QStringLiteral("提交成功！");
    static constexpr int kMaxPhotos = 6;
    static constexpr int kMaxPhotosSmallDevice = 3;
    static constexpr int kSlotSide = 45;
    static constexpr int kSlotGap = 20;
    static constexpr int kAddSide = 50;
    static constexpr int kMinLength = 10;
    static constexpr int kMaxLength = 100;

    explicit PVAddCompaintViewController(QObject* parent = nullptr);

    ScrollView* mScrollView() const { return m_mScrollView; }
    // 6, or 3 on a small-screen device.
    static int photoLimit();

    void chooseVillageAction(QAbstractButton* sender = nullptr);
    void chooseTypeAction(QAbstractButton* sender);
    void addPictureAction(QAbstractButton* sender = nullptr);
    void submitAction(QAbstractButton* sender = nullptr);
    void popView() override;

protected:
    int buildContent(QWidget* content) override;
    void loadUI() override;

private:
    void buildPhotoStrip();
    void bindListLoaded(bool ok, const QVariantList& houses) override;
    void setVillage(const QVariantMap& village);
    QString firstFailingCheck() const override;
    QPointer<RequestManager> send() override;
    QPointer<RequestManager> readList(UserAPI::Block block) override;
    QVariantMap listedAs() const override;
    // "1" for a complaint, "2" for a suggestion, as the type buttons show.
    QString chosenType() const;
    QPointer<RequestManager> submitCompaintOrAdviceWithUserId(const QString& userId, const QString& villageId,
                                                              const QString& type, const QString& message);
    void updateStripWidth();

    QString m_userId;
    QPointer<ScrollView> m_mScrollView;

    QPointer<QWidget> m_bgView;
    QPointer<QLabel> m_villageNameLabel;
    QPointer<QPushButton> m_chooseVillageBtn;
    QPointer<QPushButton> m_chooseComplaintBtn;
    QPointer<QPushButton> m_chooseSuggestionBtn;
    QPointer<QWidget> m_contentView;
};

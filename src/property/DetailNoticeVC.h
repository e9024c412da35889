#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QLabel;
class ScrollView;

// One message in full (scene "DetailNoticeVC" of "MainStoryboard"); the list sets dic and
// messageType ("gongGaoMessage", "systemMessage" or "warnMessage") before it is shown.
// - An alarm ("报警消息详情"): the device's name and kind as the title, a fixed alert text around
//   its village, house and sensor (220 points high) and its time; no images.
// - A notice or system message ("我的消息"): "title", "time", "content" with 6 points between
//   lines (a message without content shows ""), and the images named in "adj" (comma-separated,
//   empty names skipped) from the base server's image download with "&type=2", centred one under
//   the other in the order "adj" names them, however their loads finish, at most 300 points wide
//   (a PhotoColumn).
// When the page loads it sets the remote-image loader's shared "Accept" header, which stays.
//
// Object names: "scrollView", "titleLb", "contentLabel", "dateLb", "lineImageView",
// "viewForImage"; the images are "photo" labels in viewForImage.
class DetailNoticeVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static inline const QString kWarnMessage = QStringLiteral("warnMessage");
    static inline const QString kPlaceholder = QStringLiteral("complaint_defaultImage");
    static constexpr int kWidestImage = 300;
    static constexpr int kAlarmTextHeight = 220;

    explicit DetailNoticeVC(QObject* parent = nullptr);

    QVariantMap dic() const { return m_dic; }
    void setDic(const QVariantMap& dic) { m_dic = dic; }
    QString messageType() const { return m_messageType; }
    void setMessageType(const QString& messageType) { m_messageType = messageType; }

    // The alarm's alert text.
    static QString alarmText(const QVariantMap& alarm);
    // The image address of a name.
    static QUrl imageUrl(const QString& name);

    QWidget* viewForImage() const { return m_viewForImage; }
    int viewForImageHeight() const { return m_viewForImageHeight; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fillAlarm();
    void fillMessage();
    void loadImages(const QString& adj);
    void setViewForImageHeight(int height);
    void layOut();

    QVariantMap m_dic;
    QString m_messageType;
    QPointer<ScrollView> m_scrollView;
    QPointer<QLabel> m_titleLb;
    QPointer<QLabel> m_dateLb;
    QPointer<QLabel> m_lineImageView;
    QPointer<QLabel> m_contentLabel;
    QPointer<QWidget> m_viewForImage;
    int m_viewForImageHeight = 0;
};

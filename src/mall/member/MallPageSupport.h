#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QWidget;

// What the pages and rows of every mall folder share (this is the lowest mall folder): the texts
// they show around requests to the mall API server (kBusy on the wait for a request,
// ProgressHUD::showWaitFor), the flag value of its records, the accent colour, and small helpers
// for reply values, child widgets, labels and buttons.
namespace MallPageSupport {

// The busy indicator's text while a request runs.
inline const QString kBusy = QStringLiteral("请稍后...");
// A request that got no reply.
inline const QString kNetworkError = QStringLiteral("网络异常，请稍后再试");
// A reply the page cannot use.
inline const QString kDataError = QStringLiteral("数据异常");
// The message of a reply that says the business is being updated.
inline const QString kUpdating = QStringLiteral("业务更新中");
// A list with nothing in it.
inline const QString kNothingFound = QStringLiteral("亲，还没有你要的数据哦");
// A further page that brought nothing more.
inline const QString kNoMoreData = QStringLiteral("暂无更多数据");
// How long a page shows a failed or refused request's error, where it does not leave the busy
// indicator's own 1 s.
inline constexpr double kErrorSeconds = 1.5;
// "Yes" in the flag fields of the mall API's records ("isReply", "productAppraisalStatus", ...).
inline const QString kYes = QStringLiteral("Y");

// The accent colour: red 1, green 0.753, blue 0.
inline const QColor kAccent = QColor::fromRgbF(1, 0.753f, 0);

inline bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap;
}

inline bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList;
}

// The text of a refused reply of the mall's servers: "statusMsg", else "msg", else kDataError.
QString refusalText(const QVariantMap& envelope);

// A child widget of that object name.
template <class W> W* part(QWidget* parent, const char* name) {
    auto* made = new W(parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// A label named for tests, in the system font of `size`, its text in `colour` (the palette's
// window text).
QLabel* label(QWidget* parent, const char* name, qreal size, const QColor& colour);
// Sets the label's text colour (the palette's window text).
void setTextColour(QLabel* label, const QColor& colour);
// Fills the widget's background with the colour (the palette's window, filled automatically).
void fillBackground(QWidget* widget, const QColor& colour);
// A borderless, transparent button's title colour.
void setTitleColour(QPushButton* button, const QColor& colour);
// The button's icon, the picture of that name; the name is kept in its "imageName" property.
void setButtonImage(QPushButton* button, const QString& name);

} // namespace MallPageSupport

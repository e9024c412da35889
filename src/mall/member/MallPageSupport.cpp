#include "MallPageSupport.h"

#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ProgressHUD.h"

#include <QLabel>
#include <QPalette>

namespace MallPageSupport {

void showBusy(AppHTTPClient* client) {
    ProgressHUD::show(QString(), kBusy, [client] { client->cancelAll(); });
}

QString textField(const QVariantMap& record, const char* key) {
    return Foundation::textOf(record.value(QLatin1String(key)));
}

QLabel* label(QWidget* parent, const char* name, qreal size, const QColor& colour) {
    auto* made = new QLabel(parent);
    made->setObjectName(QLatin1String(name));
    made->setFont(Font::systemFontOfSize(size));
    setTextColour(made, colour);
    return made;
}

void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace MallPageSupport

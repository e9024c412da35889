/*
 * Passes each message straight to ProgressHUD and keeps no state.
 */
#include "StatusMessage.h"

#include "platform/ui/controls/ProgressHUD.h"

void StatusMessage::show(const QString& text) {
    ProgressHUD::showImage(QStringLiteral("public_showInfo"), text, 1.0);
}

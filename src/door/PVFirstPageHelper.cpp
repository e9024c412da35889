#include "PVFirstPageHelper.h"

#include "platform/foundation/Log.h"

PVFirstPageHelper::PVFirstPageHelper(QObject* parent)
    : QObject(parent) {}

void PVFirstPageHelper::wifiOpenRequse(long tag) {
    ++m_probeCount;
    Log::write(
        QStringLiteral("door Wi-Fi probe (tag %1): no door module transport in this build, nothing sent")
            .arg(tag));
}

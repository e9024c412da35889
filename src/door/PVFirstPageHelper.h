#pragma once

#include "PVFirstPageHelperDelegate.h"

#include <QObject>
#include <QPointer>

// The client of the door modules' Wi-Fi protocol: a phone on a door module's Wi-Fi asks the module
// which door it serves (the probe) and hands the answer to its delegate. The app delegate keeps
// one, made at launch, and probes each time the app becomes active.
//
// The module's transport (the request frames over TCP and the reply check) is not part of this
// build yet: wifiOpenRequse() logs that no probe went out, and the delegate hears nothing, as when
// no door module answers.
class PVFirstPageHelper final : public QObject {
    Q_OBJECT
public:
    explicit PVFirstPageHelper(QObject* parent = nullptr);

    // The delegate: a QObject that implements PVFirstPageHelperDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // Sends the probe; `tag` travels with the request (the app delegate sends 0).
    void wifiOpenRequse(long tag);
    int probeCount() const { return m_probeCount; }

private:
    QPointer<QObject> m_delegate;
    int m_probeCount = 0;
};

/*
 * Runs one save at a time and settles those left in doubt. save() goes through the gate, send()
 * issues the command and ended() takes the outcome; a success leads to took(), which marks the
 * scene saved. After a save in doubt, the read started by readScenes() may lead to took() as well.
 */
#include "SceneSave.h"

#include "GatewayStateRead.h"
#include "PVNewSceneListTVC.h"
#include "SceneEditorModel.h"
#include "gateway/PVNewAPSetHomePageVC.h"
#include "platform/ui/controls/ActGate.h"

SceneSave::SceneSave(QObject* page, SceneEditorModel* model)
    : QObject(page)
    , m_page(page)
    , m_model(model) {
    m_gate = new ActGate(
        page, [this](ActGate::Settled settled) { readScenes(std::move(settled)); },
        PVNewAPSetHomePageVC::kCheckNetwork);
}

void SceneSave::save() {
    if (m_saved || m_saving) return;
    const QPointer<SceneSave> self(this);
    GatewayAct::start(
        m_gate, kAnswers, [this] { send(); },
        [self](GatewayAct::Outcome outcome, const QVariantMap&) {
            if (self) self->ended(outcome);
        });
}

void SceneSave::send() {
    // prepareSave() comes first because it notes the fields that heldAsSent() compares.
    const PVSHScene::Ptr scene = m_model->prepareSave();
    m_saving = true;
    m_unanswered.sent([this] { return heldAsSent(); });
    m_model->send(scene);
}

void SceneSave::ended(GatewayAct::Outcome outcome) {
    // m_saving is set only in send(), so an outcome for a save that never got that far is dropped.
    if (!m_saving) return;
    m_saving = false;
    m_unanswered.ended(outcome);
    if (GatewayAct::succeeded(outcome)) took();
}

void SceneSave::took() {
    m_saved = true;
    Q_EMIT saved();
}

void SceneSave::readScenes(std::function<void(bool)> settled) {
    const QPointer<SceneSave> self(this);
    GatewayStateRead::scenes(m_page, [self, settled = std::move(settled)](bool read) {
        settled(read);
        if (!self || !self->m_page) return;
        self->m_unanswered.settle(self->m_page, read, [&self] { self->took(); });
    });
}

bool SceneSave::heldAsSent() const {
    return m_model->heldAsSent(PVNewSceneListTVC::storedScenes());
}

#pragma once

#include "GatewayAct.h"
#include "UnansweredSave.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class ActGate;
class SceneEditorModel;

// The scene editor's save, in one command on the gateway (ADS / MDS, ATL / MTL, AAL / MAL) through
// the page's act gate (ActGate, by GatewayAct). A save whose answer did not come (its wait
// cancelled, no answer in time, a later command took its wait) or that was refused leaves the
// gateway's scenes in doubt: the gate reads them again (GatewayStateRead::scenes) before the next
// save goes. A scene the gateway then holds as sent, and did not hold so before, was saved, as on
// the gateway's answer: saved() tells it, once; after it no save goes any more (a second command
// would take over the codec's one wait from the page the editor goes back to). A save that got no
// answer in time and was not found says "请检查网络连接", a cancelled one nothing.
class SceneSave final : public QObject {
    Q_OBJECT
public:
    // The gateway's answers to a save.
    static inline const QStringList kAnswers{"ADS", "MDS", "MTL", "ATL", "MAL", "AAL"};

    // The save of `model`'s scene for `page`, which owns it.
    SceneSave(QObject* page, SceneEditorModel* model);

    // Saves the model's scene as it stands; nothing while a save is on its way or once the gateway
    // took the scene.
    void save();
    bool isSaving() const { return m_saving; }
    // The gateway took the scene.
    bool isSaved() const { return m_saved; }

Q_SIGNALS:
    // The gateway took the scene: by its answer, or by a read of its scenes after a save in doubt.
    void saved();

private:
    void send();
    void ended(GatewayAct::Outcome outcome);
    void readScenes(std::function<void(bool)> settled);
    // Whether the gateway's scenes (as stored) hold the scene as it was last sent.
    bool heldAsSent() const;
    void took();

    QPointer<QObject> m_page;
    SceneEditorModel* m_model;
    QPointer<ActGate> m_gate;
    // A save is on its way (its answer, or its end, not yet heard).
    bool m_saving = false;
    // How the latest save ended without an answer, for the re-read that follows it.
    UnansweredSave m_unanswered;
    bool m_saved = false;
};

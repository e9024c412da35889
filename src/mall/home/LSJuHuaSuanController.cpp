/*
 * Builds the promotion page on the shared core with default policy.
 */
#include "LSJuHuaSuanController.h"

LSJuHuaSuanController::LSJuHuaSuanController(bool juHuaSuanState, QObject* parent)
    : LSJuHuaSuanCore(juHuaSuanState, JuHuaSuanPolicy(), parent) {}

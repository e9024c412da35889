/*
 * Ends an unaccepted submission: the running flag falls first, then the indicator shows the error
 * or closes.
 */
#include "SingleSubmission.h"

#include "platform/ui/controls/ProgressHUD.h"

void SingleSubmission::end(const QString& error) {
    m_running = false;
    if (!error.isEmpty())
        ProgressHUD::showError(error);
    else if (ProgressHUD::kind() == ProgressHUD::Kind::Busy)
        ProgressHUD::dismiss(nullptr); // the submission's wait, whoever showed it
}

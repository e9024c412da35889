#pragma once

#include <QString>

// The program's own command-line options, for tests and reviewers who want to see a screen
// without a display:
//   --screenshot PATH   render the window to PATH (PNG) and quit
//   --after SECONDS     when to take the screenshot (default 1)
//   --quit-after SECONDS quit after that many seconds
struct LaunchOptions {
    QString screenshotPath;
    double screenshotAfter = 1.0;
    double quitAfter = -1.0; // negative: run until closed

    static LaunchOptions parse(const QStringList& arguments);

    // Arms the timers that take the screenshot of the key window (as it is when the timer fires)
    // and quit the application.
    void apply() const;
};

#pragma once

#include <QString>

class AppDelegate;

// The program's own command-line options, for tests and reviewers who want to see a screen
// without a display:
//   --screenshot PATH    render the window to PATH (PNG) and quit
//   --after SECONDS      when to take the screenshot (default 1): seconds after the start, or,
//                        with --open, after the scene was opened
//   --quit-after SECONDS quit after that many seconds
//   --quit-after-first-frame
//                        quit once the window has drawn its first frame (bench/startup.sh)
//   --open STORYBOARD/SCENE
//                        when the launch image has gone, open that registered scene over the
//                        selected tab (see SceneOpener); an unknown scene ends the program with
//                        exit code 2 and a message on the standard error
struct LaunchOptions {
    QString screenshotPath;
    double screenshotAfter = 1.0;
    double quitAfter = -1.0; // negative: run until closed
    bool quitAfterFirstFrame = false;
    QString openScene; // "STORYBOARD/SCENE"; empty: none

    static constexpr int kUnknownSceneExitCode = 2;

    static LaunchOptions parse(const QStringList& arguments);

    // Arms the timers that take the screenshot of the key window (as it is when the timer fires)
    // and quit the application, and the opening of the scene when `delegate`'s launch image ends.
    // The scenes must be registered by then.
    void apply(AppDelegate* delegate) const;
};

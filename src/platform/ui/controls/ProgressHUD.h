#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class Cancellable;
class QAbstractAnimation;
class QLabel;
class QPushButton;
class ViewController;

// The busy indicator: a box in the middle of the key window with an optional picture, a title, a
// status text and, while busy, an optional "取消" button that runs a cancel callback. A wait for
// requests (showWaitFor) is the one way to show a request's wait: its "取消" cancels exactly the
// requests it waits for, never another of the same client. A wait whose "取消" only closes the
// indicator says so by its call (showClosable): what it waits for goes on and its answer is
// handled as ever; it is for what a page keeps whatever the person does (a list's load whose rows
// show when they come, a picture's upload, the position, a scan, the gateway's search). There is one;
// every call replaces what it showed. Success, error, info and picture messages go away by
// themselves after their time (1 s unless given), counted on the platform's timer rate. While it
// is up it covers the window and takes its touches. Fading out, it lets the window's touches
// through, but not those on the box it still shows: a finger that meant its "取消" reaches nothing.
//
// Each showing is over the page in front of the key window when it began (shownOver()): a page
// that goes takes down the wait shown over it (dismissShownOver()), never what a page coming in
// showed as it loaded, though that page loads before the one it replaces has gone.
//
// A showing is taken down only by what put it up. A busy indicator shown with an owner (show()'s
// `owner`, or a showing() token kept by what showed it: dismissShowing()) goes only by that owner;
// one shown without is the pages' (the page that waits may lie under a pop-up the wait was shown
// over), and any page's dismiss(owner) ends it. A message (success, error, info, picture) is
// nobody's to take down early: it goes after its time, or when a newer message takes its place.
// A busy indicator shown while a message is in its time waits until that time is over, then
// shows (unless what showed it has taken it down meanwhile, or a newer message took its place as
// it would of a wait that shows): a refresh that starts or ends meanwhile never removes another
// request's success or failure text before it could be read.
//
// A reply that comes while the page that asked is covered by another (ReplyAsker) shows nothing
// here, and takes down no wait but one shown over its own page or a page inside it: not even a
// wait shown without an owner, which is any page's otherwise. The last message it asked for is
// kept for that page and shows when the page appears in front again (pageAppeared()), unless the
// page showed something newer meanwhile. While a cancelled wait's completion runs
// (ResidentCancel), no message shows: a person's cancel is no failure.
class ProgressHUD final : public QObject {
    Q_OBJECT
public:
    enum class Kind { Hidden, Busy, Success, Error, Info, Image };
    enum class PresentationStyle { Plain, Fade };
    static constexpr double FadeSeconds = 0.15;

    static ProgressHUD* shared();

    // Busy: spinner, title and status; `cancel` (if any) puts up the "取消" button. `owner`: what
    // takes it down (dismiss(owner)); none: the page it is shown over.
    static void show(const QString& title = {}, const QString& status = {}, std::function<void()> cancel = {},
                     const QObject* owner = nullptr);
    // Busy while `requests` run (the one a page sends, or the several it waits for at once; null
    // ones are left out): its "取消" cancels those still running, each ending as cancelled, and
    // nothing else; other requests, of the same client too, go on. Otherwise as show().
    static void showWaitFor(const QList<Cancellable*>& requests, const QString& status = {},
                            const QString& title = {}, const QObject* owner = nullptr);
    // Busy with a "取消" that only closes the indicator: nothing is cancelled, and what it waits
    // for ends as it would have. Otherwise as show().
    static void showClosable(const QString& status = {}, const QString& title = {},
                             const QObject* owner = nullptr);
    static void showSuccess(const QString& status, double seconds = 1.0);
    static void showError(const QString& status, double seconds = 1.0);
    static void showInfo(const QString& status, double seconds = 1.0);
    // A named picture and a status, without title.
    static void showImage(const QString& imageName, const QString& status, double seconds = 1.0);
    // Takes the busy indicator down when `owner` put it up: the owner given to show(), or any
    // page's for one shown without. Messages and another owner's wait stay.
    static void dismiss(const QObject* owner);
    // Takes down whatever shows, whoever put it up, and what was kept for a covered page: for
    // resets (tests, the platform's own).
    static void dismiss();
    // The current showing: every show and every dismissal starts a new one. Code that put up the
    // indicator for a request of its own takes down only that showing, never a later one's. 0 for
    // a reply handled while its page is covered (what it showed was not shown); dismissShowing(0)
    // takes nothing down.
    static quint64 showing();
    // Whether that showing is still the current one (or a held wait's): what dismissShowing()
    // would take down.
    static bool stillShows(quint64 showing);
    static void dismissShowing(quint64 showing);
    // The page in front of the key window when the current showing began: the top of its presented
    // pages (an alert aside), of their tab bars and of their navigation stacks; null when there
    // was none, or it has gone.
    static ViewController* shownOver();
    // Takes the busy indicator down when it began over `page`, over a page inside it or over the
    // page it lies in, or over no page known; a wait over another page, and messages, stay. A
    // wait still held behind a message goes the same way.
    static void dismissShownOver(const ViewController* page);

    // Told by each page as it has appeared: shows the message a reply asked for while the page
    // was covered, when the page is in front now.
    static void pageAppeared(const ViewController* page);

    static PresentationStyle presentationStyle();
    static void setPresentationStyle(PresentationStyle style);

    // What is shown, for pages that ask and for tests (a wait held behind a message is not shown
    // yet: waiting() tells of it).
    static Kind kind();
    static bool isVisible() { return kind() != Kind::Hidden; }
    static QString title();
    static QString status();
    static QString imageName();
    static bool hasCancel();
    // A busy indicator shows, or waits behind a message to show.
    static bool waiting();
    // Presses "取消" as a person would: the indicator goes, the callback runs as a ResidentCancel.
    static bool pressCancel();

    ProgressHUD();
    ~ProgressHUD() override;

Q_SIGNALS:
    void changed();

private:
    // A busy indicator asked for while a message was in its time, shown when that time is over.
    struct HeldWait {
        QString title;
        QString status;
        std::function<void()> cancel;
        QPointer<QObject> owner;
        bool ownerGiven = false;
        QPointer<ViewController> shownOver;
        bool overPage = false; // shownOver was a page when the wait was asked for
        quint64 generation = 0;
    };
    bool heldOf(const QObject* owner) const;
    // Whether `by` ends a wait shown with (or without) `owner` over `over`.
    static bool endedBy(const QObject* by, bool ownerGiven, const QObject* owner, const ViewController* over);
    void endMessage(quint64 message);
    void present(Kind kind, const QString& title, const QString& status, const QString& image,
                 std::function<void()> cancel, double autoDismissSeconds, const QObject* owner = nullptr);
    bool busyOf(const QObject* owner) const;
    void hide();
    quint64 currentShowing() const;
    void layoutView();
    void fadeIn(bool wasShown);
    void removeView();

    Kind m_kind = Kind::Hidden;
    PresentationStyle m_style = PresentationStyle::Plain;
    QString m_title;
    QString m_status;
    QString m_image;
    std::function<void()> m_cancel;
    QPointer<ViewController> m_shownOver;
    // The last message a reply asked for while its page was covered, kept for that page.
    struct Kept {
        QPointer<const ViewController> page;
        Kind kind = Kind::Hidden;
        QString status;
        QString image;
        double seconds = 0;
    };
    Kept m_kept;
    QPointer<QObject> m_owner; // the owner given to show(), while it lives
    bool m_ownerGiven = false;
    quint64 m_generation = 0; // the current showing: a held wait's once it is asked for
    quint64 m_message = 0;    // the showing of the message in its time, while it shows
    std::optional<HeldWait> m_held;
    quint64 m_heldShowing = 0;              // the showing a held wait was given, once it shows
    QPointer<QAbstractAnimation> m_fadeOut; // while the box fades out
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_box;
    // The box that fades out was a busy indicator's (with its 取消), not a message's.
    bool m_fadingBusy = false;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_statusLabel;
    QPointer<QPushButton> m_cancelButton;
};

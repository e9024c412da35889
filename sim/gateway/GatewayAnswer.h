#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

// What the simulated gateway sends back for one command, and how.
struct GatewayAnswer {
    enum class Kind {
        Reply,           // the bytes below
        Silent,          // nothing; the connection stays open
        CloseUnanswered, // the connection is closed without an answer (over MQTT: dropped)
        NeverValid,      // the start of an answer that never becomes JSON; then nothing
        Endless,         // the start of an answer, then more of it for as long as the connection
                         // is open (over MQTT: only the start)
    };

    Kind kind = Kind::Reply;
    QByteArray bytes;
    // Seconds before the first byte, on the answer rate of the app's waits (Timer::answerRate).
    double delay = 0;
    // Sent in this many pieces of about equal size, `pause` seconds apart (a link that splits
    // the answer); over MQTT an answer is one message.
    int parts = 1;
    double pause = 0;
    // The command port closes the connection after the last piece (over MQTT: nothing more).
    bool closeAfter = false;
    // Messages the gateway sends on its own once the answer is out (the device-state messages of
    // what the command changed): over the home network as broadcasts to the app's listener
    // (GatewayCommandSim::gatewayMessage), over the cloud pushed to the client that asked.
    QList<QByteArray> followUps;
    // Seconds of app time between the answer and its follow-up messages (0: right after it).
    double followUpDelay = 0;

    // {"MT":mt,"RS":rs} followed by "TT" (a text) and "DA" (any JSON value) when given, in this
    // order, compact, as UTF-8.
    static GatewayAnswer reply(const QString& mt, const QString& rs, const QVariant& tt = {},
                               const QVariant& da = {});
    static GatewayAnswer raw(const QByteArray& bytes);
    static GatewayAnswer silent();
    static GatewayAnswer closed();
    static GatewayAnswer neverValid();
    // An answer that never ends, as from a gateway whose list has gone wrong:
    // {"MT":mt,"RS":"200","DA":{"DL":[ and then one device object after another, as fast as the
    // other end reads them, until it closes the connection.
    static GatewayAnswer endless(const QString& mt);
    // What an endless answer sends again and again after its start: a batch of device objects,
    // each followed by a comma.
    static QByteArray endlessItems();

    GatewayAnswer late(double seconds) const;
    GatewayAnswer then(const QByteArray& message) const;
    // A follow-up message that comes `seconds` after the answer (for all the follow-ups).
    GatewayAnswer thenAfter(double seconds, const QByteArray& message) const;
    GatewayAnswer split(int pieces, double pauseSeconds) const;
    GatewayAnswer thenClosed() const;
    // The answer with a NUL byte after it, as some gateways end an answer.
    GatewayAnswer nulEnded() const;
    // The answer with the next one's bytes right after it, as one write (two answers merged on
    // one connection).
    GatewayAnswer mergedWith(const GatewayAnswer& next) const;
    // The pieces the bytes go out in (one when not split).
    QList<QByteArray> pieces() const;

    // Whether bytes a gateway sent start with a whole JSON object, the answer the app's readers
    // take: after an optional byte-order mark and white space, a "{" and the bytes up to its
    // matching "}" (brackets inside strings and escapes skipped) make a valid JSON object. What
    // follows it (a NUL byte, a second answer) is not looked at. Worked out apart from the app's
    // decoder, for the tests and fuzz targets that check the readers.
    static bool startsWithObject(const QByteArray& bytes);
};

Q_DECLARE_METATYPE(GatewayAnswer)

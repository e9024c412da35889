#pragma once

#include "gateway/PVSHDevice.h"

#include <QString>

// What the two pairing pages show for a device: the guide picture (an animated GIF or a still
// picture), the instruction text and the picture's size and place, chosen by the device's control
// type and, for sensors and switches, its device type (read as a number). A kind without a guide
// gives an empty picture and text, and no size.
struct PairingGuide {
    QString picture;
    bool animated = false;
    QString text;
    // In points: the picture's height and width and the distance of its lower edge above the
    // bottom of its container; none for a kind without a size.
    bool sized = false;
    double height = 0;
    double width = 0;
    double lowerEdge = 0;
    // The picture's container turns white (door and window contacts).
    bool whiteBackground = false;
    // The first step's confirmation button title ("" for a kind without one).
    QString buttonTitle;

    // The first step: the guide before the pairing command.
    static PairingGuide firstStep(const PVSHDevice& device);
    // The second step: the guide once the gateway accepted the command.
    static PairingGuide secondStep(const PVSHDevice& device);
};

// The kinds of pairing (control types); a scene key is a common scene's type.
namespace PairingKind {
inline const QString Camera = QStringLiteral("100");
} // namespace PairingKind

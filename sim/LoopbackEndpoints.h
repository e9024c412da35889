#pragma once

// The endpoint table on this machine only, for tests and the sandbox: every address is 127.0.0.1
// and every port a free one, so that nothing is sent off the machine, nothing from a network
// reaches the app, and runs side by side (parallel tests, a sandbox) never share a socket.
class LoopbackEndpoints final {
public:
    enum class OwnPorts {
        // The app's own listening ports (gateway broadcasts, the scan's and the probe's local
        // ports) are 0: the system picks a free port when the app binds, and the bound socket
        // tells which. For an app in this process (tests); no other listener can be handed the
        // same port.
        PickedAtBind,
        // Free ports chosen now, for an app in another process that reads the endpoint file.
        ChosenNow,
    };

    // Every server role, the gateway's and the door module's ports at free ports of 127.0.0.1
    // that this process keeps (until the next apply()) and where nothing listens: a connection is
    // refused until a simulator, on a port of its own, points the entry at itself. The discovery
    // broadcast and the app's listening address on 127.0.0.1.
    static void apply(OwnPorts ownPorts);
};

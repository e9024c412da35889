#pragma once

class DemoEstateServer;
class MallApiServerSim;

// The mall's messages to the demo accounts (DemoMessages of the estate), on the mall API server:
// "users/messages" gives the account's messages ("userId") in windows by "start" and "count"
// {"pageResultList": {"content", "totalElements"}}, and the window at start 0 reads them;
// "del/users/messages" deletes them all. The pages their redirect addresses name are served here
// too ("/demo/mall/..."). An account that is not in the estate gets code 300.
namespace DemoMallMessages {

void serve(DemoEstateServer* estate, MallApiServerSim* mallApi);

} // namespace DemoMallMessages

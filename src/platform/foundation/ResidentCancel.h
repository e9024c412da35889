#pragma once

// A person's cancel of a wait (取消 on the busy indicator) is no failure. The layers that call a
// request's or a command's completion back run the completion of a cancelled one inside a Delivery:
// while it runs, the platform shows no message (no error, success, info or status text, no toast),
// so that whatever a page's failure path does for a failure, it tells no failure for a cancel. What
// else the page does there (stop its refresh controls, show its first load's failure view, read an
// act's outcome again) goes on as it decides.
namespace ResidentCancel {

// While it lives, a cancelled wait's completion runs. Nested deliveries are allowed.
class Delivery final {
public:
    Delivery();
    ~Delivery();
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;
};

// Whether a cancelled wait's completion is running now.
bool delivering();

} // namespace ResidentCancel

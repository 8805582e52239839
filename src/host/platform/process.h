#pragma once
// Process-wide matters that differ between systems.
namespace quelvo::host::platform {

// First thing in main(): a browser that drops a connection while being answered must not end the
// program.
void prepare_process();

// For serving without a window: called before any thread starts, so that Ctrl+C and requests to
// end reach wait_for_stop_request() instead of ending the program on the spot.
void catch_stop_requests();

// Blocks until the program is asked to end.
void wait_for_stop_request();

}  // namespace quelvo::host::platform

// canbus-sim: the simulated module on a virtual bus that programs and tools join as slcan
// adapters over TCP (LORVEX_BUS=slcan:tcp:127.0.0.1:PORT, or any slcan client).
//
//   canbus-sim [--port PORT] [--listen ADDRESS] [--quiet]
//
// It shows each frame it carries, and stops on Ctrl+C.
#include "slcan_server.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

const char usage[] = "usage: canbus-sim [--port PORT] [--listen ADDRESS] [--quiet]\n"
                     "  --port PORT        the TCP port to listen on (default 3333; 0: any free port)\n"
                     "  --listen ADDRESS   the address to listen on (default 127.0.0.1)\n"
                     "  --quiet            do not show the frames carried\n";

int stop_pipe[2] = {-1, -1};

void ask_to_stop(int)
{
    char stop = 0;
    [[maybe_unused]] ssize_t ignored = ::write(stop_pipe[1], &stop, 1);
}

}  // namespace

int main(int argc, char **argv)
{
    std::string address = "127.0.0.1", port = "3333";
    bool quiet = false;
    for (int i = 1; i < argc; i++) {
        std::string option = argv[i];
        if (option == "--quiet" || option == "-q") {
            quiet = true;
        } else if ((option == "--port" || option == "--listen") && i + 1 < argc) {
            (option == "--port" ? port : address) = argv[++i];
        } else {
            std::cerr << usage;
            return 2;
        }
    }

    if (::pipe(stop_pipe) != 0) {
        std::cerr << "canbus-sim: " << std::strerror(errno) << '\n';
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = ask_to_stop;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A terminal or pipe that goes away must not end the bus for the other clients.
    ::signal(SIGPIPE, SIG_IGN);

    try {
        canbus_sim::SlcanServer server(address, port, std::cout, quiet);
        std::cout << "canbus-sim: listening on " << address << ":" << server.port()
                  << " (LORVEX_BUS=slcan:tcp:" << address << ":" << server.port() << "); Ctrl+C stops" << std::endl;
        server.run(stop_pipe[0]);
    } catch (const std::exception &error) {
        std::cerr << "canbus-sim: " << error.what() << '\n';
        return 1;
    }
    std::cout << "canbus-sim: stopped" << std::endl;
    return 0;
}

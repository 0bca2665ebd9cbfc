// fake_service [--port P] [--seed FILE] [--cert FILE --key FILE]
// The service API stand-in for the local demo: test-mode HTTP on 127.0.0.1
// (port 22341 by default), or HTTPS with a certificate and key.
#include "fake_service.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}
}

int main(int argc, char** argv)
{
    fake::FakeService::Options options;
    options.port = 22341;
    options.logToStderr = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << arg << '\n';
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port")
            options.port = std::stoi(next());
        else if (arg == "--seed")
            options.seedFile = next();
        else if (arg == "--cert")
            options.certFile = next();
        else if (arg == "--key")
            options.keyFile = next();
        else {
            std::cerr << "usage: fake_service [--port P] [--seed FILE] [--cert FILE --key FILE]\n";
            return 2;
        }
    }
    try {
        fake::FakeService service(options);
        if (!service.start()) {
            std::cerr << "fake_service: cannot listen on 127.0.0.1:" << options.port << '\n';
            return 1;
        }
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        std::cout << "fake_service listening on " << service.baseUrl() << std::endl;
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        service.stop();
    } catch (const std::exception& e) {
        std::cerr << "fake_service: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

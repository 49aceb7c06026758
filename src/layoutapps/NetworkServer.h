#pragma once
/// The plug-ins' socket server. The program creates it at start-up and
/// keeps it until exit without starting its listener.
class NetworkServer
{
public:
    NetworkServer() = default;
    NetworkServer(const NetworkServer&) = delete;
    NetworkServer& operator=(const NetworkServer&) = delete;
};

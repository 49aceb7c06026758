#pragma once
/// How long a web-service call waits for the service (to connect, to send,
/// for each answer) before it gives up. A statement still on its way after
/// that may reach the database later: writes that must not take effect so
/// late carry a deadline of their own (the ad lock's insert).
constexpr int kWsCallTimeoutSeconds = 600;

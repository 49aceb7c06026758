#pragma once
/// Hands a plug-in message to the plug-in inside a layout application:
/// QuarkXPress through the class its plug-in registers, InDesign through
/// its automation object (started when it does not run). Every call is
/// synchronous on the calling thread; a client is made for a call or a few
/// and thrown away.
#include "src/layoutapps/PluginRequests.h"

#include <chrono>
#include <functional>

class CPluginChannel;

class NetworkClient
{
public:
    /// The QuarkXPress plug-in's class.
    static const char* const kQuarkBridgeClassId;

    /// 0 QuarkXPress, 1 InDesign.
    explicit NetworkClient(int32_t target = 0) : m_target(target) {}
    virtual ~NetworkClient() = default;

    void SetTarget(int32_t target) { m_target = target; }
    int32_t GetTarget() const { return m_target; }

    /// True when the message reached the plug-in. Shows "Talking to Graphic
    /// Application !!" meanwhile (not for the quit message).
    virtual bool Send(const ARequest* request);
    /// Kinds 1, 6 and 13; tries 12 times to reach the plug-in, waiting 10
    /// seconds after each failure.
    virtual bool SendToQuark(const ARequest* request);
    /// Kinds 1, 6, 7 and 13, to the InDesign version chosen in the
    /// preferences (codes 2 to 9).
    virtual bool RunInDesignCom(const ARequest* request);

    /// What waits between two tries to reach QuarkXPress (tests: nothing).
    using Sleeper = std::function<void(std::chrono::seconds)>;
    static void SetSleeper(Sleeper sleeper);

private:
    /// After an open-ad message: the opened ad's production group becomes
    /// current.
    static void SelectGroupOfOpenedAd(const ARequest& request);

    int32_t m_target;
};

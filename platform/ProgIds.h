#pragma once
/// The class registrations of the Windows registry, as the registry stand-in
/// holds them: a ProgID names its class id in
///   HKEY_LOCAL_MACHINE\SOFTWARE\Classes\<ProgID>\CLSID (default value)
/// and a local server's program stands in the default value of
///   HKEY_LOCAL_MACHINE\SOFTWARE\[Wow6432Node\]Classes\CLSID\<class id>\LocalServer32.
/// Creating a local-server object connects to the class's plug-in socket
/// (PluginConnector.h) and, when nothing answers, starts the registered
/// program and waits for its socket, as COM starts a server that isn't running.
#include "platform/PluginConnector.h"

#include <chrono>
#include <functional>

class CProgIds
{
public:
    static const wxString kNullClassId;

    /// The class id the ProgID is registered with; kNullClassId when none.
    static wxString ClassIdFromProgId(const wxString& progId);
    /// The program registered as the class's local server ("" when none),
    /// the 32-bit view first.
    static wxString LocalServerProgram(const wxString& classId);
    /// Connects `channel` to the class's object; may start its program.
    /// False when the object could not be created.
    /// `goOn` is asked while the program's socket is awaited; false ends it.
    static bool CreateLocalServer(const wxString& classId, CPluginChannel& channel,
                                  const std::function<bool()>& goOn = nullptr);

    /// How long a started server has to open its socket (tests shorten it).
    static void SetStartTimeout(std::chrono::milliseconds timeout);
};

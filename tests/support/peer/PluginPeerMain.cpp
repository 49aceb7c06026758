// The layout applications' plug-ins played by one small program, for tests
// and for demonstration runs: serves the QuarkXPress plug-in's class and an
// InDesign class until it is told to end (SIGTERM, SIGINT).
//
//   kv_plugin_peer [--folder DIR] [--indesign CLASSID] [--no-quark] [--log FILE]
//   kv_plugin_peer [--folder DIR] --call KIND [--xml TEXT]
//
// Each call is answered as delivered and, with --log, appended to FILE as
// one line: the kind, a blank, the XML (line breaks escaped by the sender).
// An open-ad request is preceded by a line naming the ad and the page size
// the plug-in would make, in points.
// With --call it plays a plug-in reporting back instead: it calls the
// running program's callback server once (KIND 0 Ping, 4 ChangeStatus,
// 5 AddComment, 8, 9, 12, 14 as the messages) and prints "status result".
#include "platform/PluginConnector.h"
#include "platform/SystemPaths.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "tests/support/FakePluginPeer.h"

#include <wx/init.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace
{
volatile std::sig_atomic_t g_end = 0;
void End(int)
{
    g_end = 1;
}
}  // namespace

int main(int argc, char** argv)
{
    wxInitializer init;
    CSystemPaths::UseSystemBytes();
    wxString folder = CPluginEndpoints::Folder();
    wxString inDesign = CFakePluginPeer::kInDesignCCClassId;
    std::string log;
    bool quark = true;
    long callKind = -1;
    std::string callXml;
    for (int k = 1; k < argc; ++k)
    {
        const std::string arg = argv[k];
        if (arg == "--folder" && k + 1 < argc)
            folder = CSystemPaths::FromSystemBytes(argv[++k]);
        else if (arg == "--indesign" && k + 1 < argc)
            inDesign = wxString::FromUTF8(argv[++k]);
        else if (arg == "--log" && k + 1 < argc)
            log = argv[++k];
        else if (arg == "--no-quark")
            quark = false;
        else if (arg == "--call" && k + 1 < argc)
            callKind = std::strtol(argv[++k], nullptr, 10);
        else if (arg == "--xml" && k + 1 < argc)
            callXml = argv[++k];
        else
        {
            std::fprintf(stderr,
                         "usage: %s [--folder DIR] [--indesign CLASSID] [--no-quark] [--log FILE]\n"
                         "       %s [--folder DIR] --call KIND [--xml TEXT]\n",
                         argv[0], argv[0]);
            return 2;
        }
    }
    if (callKind >= 0)
    {
        CPluginEndpoints::SetFolder(folder);
        CPluginCaller caller;
        int32_t status = 0, result = 0;
        if (!caller.Connect() || !caller.Call(static_cast<int32_t>(callKind), callXml, status, result))
        {
            std::fprintf(stderr, "kv_plugin_peer: no callback server answers in %s\n", folder.utf8_string().c_str());
            return 1;
        }
        std::printf("%d %d\n", static_cast<int>(status), static_cast<int>(result));
        return 0;
    }
    std::signal(SIGTERM, End);
    std::signal(SIGINT, End);
    CFakePluginPeer peer(folder, false);
    peer.OnCall([log](const CPeerCall& call) {
        if (log.empty())
            return;
        std::ofstream out(log, std::ios::app | std::ios::binary);
        if (const auto* open = dynamic_cast<const COpenAdRequest*>(call.message.get()))
            out << "Open Ad " << open->m_order << ": ProdWidth " << open->m_prodWidth << " pt, ProdDepth "
                << open->m_prodDepth << " pt\n";
        out << call.kind << ' ' << call.xml << '\n';
    });
    if ((quark && !peer.Serve("{9519E429-591E-4116-A9D9-9AFA004CAC1E}")) || !peer.Serve(inDesign))
    {
        std::fprintf(stderr, "kv_plugin_peer: cannot listen in %s\n", folder.utf8_string().c_str());
        return 1;
    }
    while (!g_end)
        ::pause();
    peer.Stop();
    return 0;
}

#include "Common/Files/CFtpDownload.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "Common/Base/Prompt.h"
#include "platform/PathMap.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/protocol/ftp.h>
#include <wx/sckaddr.h>
#include <wx/wfstream.h>

#include <memory>

namespace
{
// The toolkit's own name listing can spin forever when the server closes
// the data connection at an unlucky moment; names are read here instead.
class CFtpClient : public wxFTP
{
public:
    /// The size the server gives for a file in binary mode, -1 when unknown.
    /// (The toolkit's own size query goes through its name listing.)
    long long RemoteSize(const wxString& name)
    {
        long long size = -1;
        if (SetBinary() && CheckCommand("SIZE " + name, '2'))
        {
            wxString digits = GetLastResult().Mid(4).BeforeFirst('\n').Trim().Trim(false);
            if (!digits.ToLongLong(&size))
                size = -1;
        }
        return size;
    }

    bool ListNames(wxArrayString& names, const wxString& wildcard)
    {
        names.clear();
        wxSocketBase* socket = GetPort();
        if (!socket)
            return false;
        wxString command = "NLST";
        if (!wildcard.empty())
            command << ' ' << wildcard;
        if (!CheckCommand(command, '1'))
        {
            delete socket;
            return false;
        }
        socket = AcceptIfActive(socket);
        if (!socket)
            return false;
        std::string data;
        char buffer[4096];
        // A listing of job jackets is small; a server that never stops
        // talking is cut off.
        while (data.size() < 16 * 1024 * 1024)
        {
            socket->Read(buffer, sizeof buffer);
            const size_t n = socket->LastCount();
            if (n == 0)
                break;
            data.append(buffer, n);
        }
        delete socket;
        if (!CheckResult('2'))
            return false;
        size_t start = 0;
        while (start < data.size())
        {
            size_t end = data.find('\n', start);
            if (end == std::string::npos)
                end = data.size();
            std::string line = data.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
            {
                wxString name = wxString::FromUTF8(line.c_str());
                if (name.empty())
                    name = wxString::From8BitData(line.c_str());
                names.push_back(name);
            }
            start = end + 1;
        }
        return true;
    }
};

bool Connect(wxFTP& ftp, const wxString& host, const wxString& user, const wxString& password,
             const wxString& port, const wxString& serverFolder)
{
    wxIPV4address address;
    address.Hostname(host);
    if (port.empty())
        address.Service(21);
    else
        address.Service(port);
    ftp.SetUser(user);
    ftp.SetPassword(password);
    if (!ftp.Connect(address, true))
        return false;
    ftp.ChDir(serverFolder);
    ftp.SetPassive(true);
    return true;
}

// A name from the server's listing becomes part of a local path and of
// server commands; one that could reach another folder is not used.
bool IsPlainName(const wxString& name)
{
    return !name.empty() && !name.Contains("/") && !name.Contains("\\") && !name.Contains("..");
}

// The names in the server folder that match the pattern. Servers that do
// not take wildcards get the whole listing matched here.
wxArrayString ListArchives(CFtpClient& ftp, const wxString& pattern)
{
    wxArrayString listed;
    if (!ftp.ListNames(listed, pattern))
        ftp.ListNames(listed, wxString());
    wxArrayString names;
    for (const wxString& name : listed)
    {
        if (!IsPlainName(name))
        {
            KVLOG("Refused FTP listing entry", name);
            continue;
        }
        if (wxMatchWild(pattern, name, false))
            names.push_back(name);
    }
    return names;
}

// The date after the last "_"; names without one sort before any real date.
wxDateTime ArchiveDate(const wxString& name)
{
    wxDateTime date;
    wxString::const_iterator end;
    if (name.Contains("_") && date.ParseDate(name.AfterLast('_'), &end))
        return date;
    return wxDateTime(wxLongLong(-1));
}

// Copies the server file into the local file; true only when every byte the
// server announced arrived and was written.
bool Transfer(CFtpClient& ftp, const wxString& name, const wxString& localPath)
{
    const long long expected = ftp.RemoteSize(name);
    std::unique_ptr<wxInputStream> in(ftp.GetInputStream(name));
    if (!in)
        return false;
    bool written = true;
    wxFileOffset received = 0;
    {
        wxFileOutputStream out(localPath);
        written = out.IsOk();
        char buffer[65536];
        while (written)
        {
            in->Read(buffer, sizeof buffer);
            const size_t n = in->LastRead();
            if (n > 0)
            {
                out.Write(buffer, n);
                written = out.LastWrite() == n;
                received += wxFileOffset(n);
            }
            if (n == 0 || in->GetLastError() != wxSTREAM_NO_ERROR)
                break;
        }
        const bool readToEnd = in->GetLastError() == wxSTREAM_EOF;
        written = out.Close() && written && readToEnd;
    }
    // Closing the data stream reads the server's verdict on the transfer.
    in.reset();
    const bool confirmed = ftp.GetLastResult().StartsWith("2");
    const bool complete = written && confirmed && (expected < 0 || received == expected);
    if (!complete)
        wxRemoveFile(localPath);
    return complete;
}
}

bool DownloadZipFromFtp(const wxString& localFolder, const wxString& pattern, const wxString& host,
                        const wxString& user, const wxString& password, const wxString& port,
                        const wxString& serverFolder, const wxString& /*unused*/, wxString& newest)
{
    if (host.empty())
        return false;
    KVLOG("FTP Location for downloading file", host);
    wxLogNull quiet;
    CFtpClient ftp;
    if (!Connect(ftp, host, user, password, port, serverFolder))
    {
        ShowMessage("Unable to Connect ftp.Problem with ftp name", "ftp error!", wxOK | wxCENTRE);
        return false;
    }
    KVLOG("sub-directory on FTP Server", serverFolder);
    KVLOG("zip File spec on FTP Server", pattern);
    const wxArrayString names = ListArchives(ftp, pattern);
    wxString count;
    KVLOG("total zip File on FTP Server", LongToString(count, int32_t(names.size())));
    if (names.empty())
    {
        ShowMessage("No zip file found.", "Download from FTP", wxOK | wxCENTRE);
        ftp.Close();
        return false;
    }

    // Among names of the same date the last listed wins.
    size_t chosen = 0;
    wxDateTime newestDate = ArchiveDate(names[0]);
    for (size_t i = 1; i < names.size(); ++i)
    {
        const wxDateTime date = ArchiveDate(names[i]);
        if (date.IsLaterThan(newestDate) || date.IsEqualTo(newestDate))
        {
            newestDate = date;
            chosen = i;
        }
    }
    newest = names[chosen];
    KVLOG("latest zip File on FTP Server", newest);

    bool downloaded = false;
    if (!newest.empty())
    {
        const wxString local = CPathMap::ToLocal(localFolder + "\\" + newest);
        downloaded = Transfer(ftp, newest, local);
        if (downloaded)
            ShowMessage("File has been downloaded!", "Download File From FTP Server", wxOK);
        else
            KVLOG("reading zip File From FTP Server", "Unable to read latest zip file");
    }
    if (downloaded)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (i != chosen)
                ftp.Rename(names[i], "old_" + names[i]);
    }
    ftp.Close();
    return downloaded;
}

bool RenameZipOnFtp(const wxString& prefix, const wxString& host, const wxString& user,
                    const wxString& password, const wxString& port, const wxString& serverFolder,
                    const wxString& name)
{
    KVLOG("zip renaming after manual processing...", name);
    if (host.empty())
        return false;
    wxLogNull quiet;
    wxFTP ftp;
    if (!Connect(ftp, host, user, password, port, serverFolder))
        return false;
    bool renamed = false;
    if (IsPlainName(name))
        renamed = ftp.Rename(name, prefix + name);
    ftp.Close();
    return renamed;
}

#pragma once
/// The messages between the program and the layout applications' plug-ins,
/// and the queue through which plug-in threads hand them to the UI thread's
/// request timer.
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// Kinds of plug-in message; the numbers travel on every interface.
enum : int32_t
{
    OPENAD_REQUEST = 1,
    CREATEOUTPUT_REQUEST = 2,
    RESIZEAD_REQUEST = 3,
    CHANGESTATUS_REQUEST = 4,
    ADDCOMMENT_REQUEST = 5,
    KESTROVANQUIT_REQUEST = 6,
    UPDATECOMMENT_REQUEST = 7,
    QXPINDNQUIT_REQUEST = 8,
    QXPINDNDOCQUIT_REQUEST = 9,
    REFRESH_REQUEST = 11,
    IMPORTCOMPONENT_REQUEST = 12,
    COMPONENT_REFRESH_REQUEST = 13,
    EPROOFMAIL_REQUEST = 14
};

/// One message between the program and a layout application's plug-in.
/// Texts are narrow bytes, passed through unchanged (the plug-ins speak
/// Windows-1252); nothing read from a plug-in is trusted.
class ARequest
{
public:
    explicit ARequest(int32_t type) : m_type(type) {}
    virtual ~ARequest() = default;
    int32_t GetType() const { return m_type; }

    /// The whole document on one line.
    virtual std::string ToXml() const = 0;
    /// Fills the fields from a document; false for a parse error, another
    /// root or a missing required child (fields read before it stay set).
    /// Lists are appended to: meant for a fresh object.
    virtual bool FromXml(const std::string& xml) = 0;

private:
    int32_t m_type;
};

/// A status change (4) or a comment (5) from a plug-in.
class CChangeStatusRequest : public ARequest
{
public:
    /// `type`: CHANGESTATUS_REQUEST or ADDCOMMENT_REQUEST.
    explicit CChangeStatusRequest(int32_t type) : ARequest(type) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    int32_t m_qxpIndn = 1;
    int32_t m_isPrePrint = 0;
    int32_t m_prePrintPage = 0;
    std::string m_prodComments;
    std::string m_prodStatus;
    /// The ad or preprint number.
    std::string m_order;
    /// The workflow action ("Closing an Ad").
    std::string m_action;
    std::string m_revert = "false";
    std::string m_createOutput;
    std::string m_skipProof = "0";
    std::string m_preflightDone = "0";
    std::string m_adIdleTime = "0";
    /// Not sent: how many statuses this program had written when the report
    /// was taken (StatusWritesHereSoFar); a revert takes back none written later.
    uint64_t m_statusWritesWhenTaken = std::numeric_limits<uint64_t>::max();
};

class CCreateOutputRequest : public ARequest
{
public:
    CCreateOutputRequest() : ARequest(CREATEOUTPUT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    std::string m_outputFileName = " ";
    bool m_toBeAddedToDatabase = false;
};

class CResizeAdRequest : public ARequest
{
public:
    CResizeAdRequest() : ARequest(RESIZEAD_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    std::string m_prodWidth;
    std::string m_prodDepth;
    std::string m_order;
};

/// The program closes its print list.
class CKestrovanQuitRequest : public ARequest
{
public:
    CKestrovanQuitRequest() : ARequest(KESTROVANQUIT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;
};

/// An ad's comment information, for the InDesign plug-in.
class CUpdateAdComment : public ARequest
{
public:
    CUpdateAdComment() : ARequest(UPDATECOMMENT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    std::string m_status;
    std::string m_change;
    std::string m_jointAdNumber;
    std::string m_assignedTo;
    std::string m_dateListEntry;
    std::string m_userListEntry;
    std::string m_actionsListEntry;
    std::string m_commentsListEntry;
    std::vector<std::string> m_ads;
};

/// A layout application quit.
class CQxpIndnQuitRequest : public ARequest
{
public:
    CQxpIndnQuitRequest() : ARequest(QXPINDNQUIT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    /// 0 QuarkXPress, 1 InDesign.
    int32_t m_qxpIndn = 0;
};

/// A document was closed in a layout application.
class CQxpIndnDocQuitRequest : public ARequest
{
public:
    CQxpIndnDocQuitRequest() : ARequest(QXPINDNDOCQUIT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    int32_t m_qxpIndn = 0;
    /// The ad or preprint number.
    std::string m_order;
    /// "true" or other.
    std::string m_revert = "false";
    std::string m_adIdleTime = "0";
    /// Non-zero for a preprint.
    int32_t m_isPrePrint = 0;
    /// Not sent: as CChangeStatusRequest's.
    uint64_t m_statusWritesWhenTaken = std::numeric_limits<uint64_t>::max();
};

/// A plug-in asks for a refresh; never sent, so it has no XML.
class CRefreshRequest : public ARequest
{
public:
    CRefreshRequest() : ARequest(REFRESH_REQUEST) {}
    std::string ToXml() const override { return std::string(); }
    bool FromXml(const std::string&) override { return false; }
};

/// Component files to import for an ad.
class CImportRequest : public ARequest
{
public:
    CImportRequest() : ARequest(IMPORTCOMPONENT_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    const std::vector<std::string>& GetFileList() const { return m_compFilePath; }
    /// The ad number, or the preprint number when m_isPrePrint is not 0.
    const std::string& GetOrder() const { return m_order; }

    int32_t m_qxpIndn = 1;
    int32_t m_isPrePrint = 0;
    std::string m_order;
    std::string m_customerName;
    std::vector<std::string> m_compFilePath;
    /// When the program received it (not on the wire): a request that came
    /// while a batch's wait was on the screen belongs to that batch, even
    /// when the window's thread takes it only after the wait.
    std::chrono::steady_clock::time_point m_received = std::chrono::steady_clock::now();
};

/// One placed component to refresh.
struct CComponentRefreshEntry
{
    std::string m_compFilePath;
    std::string m_fileServerpath;
    int32_t m_componentId = 0;
    /// The component status id.
    int32_t m_status = 0;
};

class CRefreshComponentRequest : public ARequest
{
public:
    CRefreshComponentRequest() : ARequest(COMPONENT_REFRESH_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    std::string m_order;
    /// One "ComponentDetail" element each.
    std::vector<CComponentRefreshEntry> m_components;
};

/// An e-proof mail a plug-in asks for.
class CMailRequest : public ARequest
{
public:
    CMailRequest() : ARequest(EPROOFMAIL_REQUEST) {}
    std::string ToXml() const override;
    bool FromXml(const std::string& xml) override;

    bool m_isSendToCustomer = false;
    int32_t m_isPrePrint = 0;
    bool m_isSalesRepMail = false;
    std::string m_adNumber;
};

/// A fresh message of that kind (the open-ad message included), or null for
/// a kind without XML.
std::unique_ptr<ARequest> MakeRequest(int32_t type);
/// The kind's symbolic name ("OPENAD_REQUEST"); empty for an unknown kind.
const char* RequestTypeName(int32_t type);

/// Requests waiting for the request timer, in arrival order. Producers run on
/// plug-in threads, the timer on the UI thread: every use takes the lock.
class CPluginRequestQueue
{
public:
    void Push(std::unique_ptr<ARequest> request);
    /// Takes every queued request, leaving the queue empty.
    std::vector<std::unique_ptr<ARequest>> TakeAll();
    bool IsEmpty() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<ARequest>> m_requests;
};


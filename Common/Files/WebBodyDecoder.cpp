#include "Common/Files/WebBodyDecoder.h"

#include <algorithm>
#include <climits>
#include <string>

#include <zlib.h>

/// One coding undone: a gzip stream of one or more members, or a deflate
/// stream with its zlib header or without one (as some servers send it).
class CBodyDecoder::CStage
{
public:
    enum class Kind
    {
        Gzip,
        Deflate
    };
    explicit CStage(Kind kind) : m_kind(kind) {}
    ~CStage()
    {
        if (m_open)
            inflateEnd(&m_z);
    }
    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    bool Feed(const char* bytes, size_t n, const Put& put)
    {
        while (n > 0 && !m_rest)
        {
            if (m_open && !m_ended)
            {
                if (!Inflate(bytes, n, put))
                    return false;
                continue;
            }
            // A stream's or a member's first two bytes make its choice, so
            // they are held until both came, in one piece or in two.
            const size_t take = std::min(n, 2 - m_head.size());
            m_head.append(bytes, take);
            bytes += take;
            n -= take;
            if (m_head.size() < 2)
                return true;
            const unsigned char first = static_cast<unsigned char>(m_head[0]);
            const unsigned char second = static_cast<unsigned char>(m_head[1]);
            if (m_ended)
            {
                // After a whole gzip member another begins with gzip's own
                // two bytes; anything else, and whatever follows a deflate
                // stream, is passed over, as HTTP's readers do.
                if (m_kind != Kind::Gzip || first != 0x1f || second != 0x8b)
                {
                    m_rest = true;
                    return true;
                }
                if (inflateReset(&m_z) != Z_OK)
                    return false;
                m_ended = false;
            }
            else
            {
                // A zlib header is what zlib itself takes for one (its method,
                // window and check, no preset dictionary); anything else
                // begins a raw deflate stream.
                const bool zlib = (first & 0x0f) == 8 && (first >> 4) <= 7 && (first << 8 | second) % 31 == 0 &&
                                  (second & 0x20) == 0;
                const int bits = m_kind == Kind::Gzip ? 15 + 16 : zlib ? 15 : -15;
                if (inflateInit2(&m_z, bits) != Z_OK)
                    return false;
                m_open = true;
            }
            std::string head;
            head.swap(m_head);
            if (!Feed(head.data(), head.size(), put))
                return false;
        }
        return true;
    }

    bool Whole() const { return m_ended || m_rest; }

private:
    // Inflates from `bytes` until they are all taken or the stream ends.
    bool Inflate(const char*& bytes, size_t& n, const Put& put)
    {
        const size_t given = std::min<size_t>(n, UINT_MAX);
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
        m_z.avail_in = static_cast<uInt>(given);
        for (;;)
        {
            m_z.next_out = m_out;
            m_z.avail_out = sizeof m_out;
            const int status = inflate(&m_z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return false;
            const size_t made = sizeof m_out - m_z.avail_out;
            if (made > 0 && !put(reinterpret_cast<const char*>(m_out), made))
                return false;
            if (status == Z_STREAM_END)
            {
                m_ended = true;
                break;
            }
            // All taken and nothing more to give, or more input needed.
            if ((m_z.avail_in == 0 && m_z.avail_out > 0) || status == Z_BUF_ERROR)
                break;
        }
        const size_t used = given - m_z.avail_in;
        bytes += used;
        n -= used;
        return true;
    }

    const Kind m_kind;
    z_stream m_z{};
    bool m_open = false;
    // The current stream or member ended; the rest of the body is passed over.
    bool m_ended = false, m_rest = false;
    std::string m_head;
    Bytef m_out[64 * 1024];
};

CBodyDecoder::CBodyDecoder(uint64_t most) : m_most(most) {}

CBodyDecoder::~CBodyDecoder() = default;

bool CBodyDecoder::Start(const std::string& codings)
{
    m_stages.clear();
    std::vector<CStage::Kind> applied;
    size_t at = 0;
    while (at <= codings.size())
    {
        size_t end = codings.find(',', at);
        if (end == std::string::npos)
            end = codings.size();
        std::string name;
        for (size_t i = at; i < end; ++i)
            if (codings[i] != ' ' && codings[i] != '\t')
                name += codings[i] >= 'A' && codings[i] <= 'Z' ? static_cast<char>(codings[i] + ('a' - 'A'))
                                                                : codings[i];
        at = end + 1;
        if (name.empty() || name == "identity")
            continue;
        if (name == "gzip" || name == "x-gzip")
            applied.push_back(CStage::Kind::Gzip);
        else if (name == "deflate")
            applied.push_back(CStage::Kind::Deflate);
        else
            return false;
        if (applied.size() > kMostCodings)
            return false;
    }
    // Undone in the reverse of the order they were applied in.
    for (auto kind = applied.rbegin(); kind != applied.rend(); ++kind)
        m_stages.push_back(std::make_unique<CStage>(*kind));
    m_made.assign(m_stages.size(), 0);
    return true;
}

bool CBodyDecoder::FeedFrom(size_t stage, const char* bytes, size_t n, const Put& put)
{
    if (stage == m_stages.size())
        return put(bytes, n);
    uint64_t& made = m_made[stage];
    return m_stages[stage]->Feed(bytes, n, [&](const char* piece, size_t size) {
        made += size;
        if (made > m_most)
        {
            m_tooLarge = true;
            return false;
        }
        return FeedFrom(stage + 1, piece, size, put);
    });
}

bool CBodyDecoder::Feed(const char* bytes, size_t n, const Put& put)
{
    return FeedFrom(0, bytes, n, put);
}

bool CBodyDecoder::Whole() const
{
    return std::all_of(m_stages.begin(), m_stages.end(), [](const auto& stage) { return stage->Whole(); });
}

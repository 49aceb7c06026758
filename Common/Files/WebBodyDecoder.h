#pragma once
/// A web answer's body with its content codings undone as it comes.
///
/// The library's own decoding cannot tell a coded stream cut short from a
/// whole one (a gzip body cut in half under a Content-Length that says so
/// was saved as the file), so the body is taken as sent and decoded here,
/// where each stream's end is seen. The result does not depend on how the
/// network cut the bytes: every choice (a zlib header or a raw deflate
/// stream, another gzip member or bytes passed over) is made on the bytes
/// themselves, however many pieces they came in.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBodyDecoder
{
public:
    /// Takes each piece of the decoded body; false ends the decoding.
    using Put = std::function<bool(const char* bytes, size_t size)>;

    /// The most codings one body may carry ("gzip, gzip" is two).
    static constexpr size_t kMostCodings = 4;

    /// `most`: the most bytes any coding's output may reach (a stream coded
    /// twice is held to it between its codings too).
    explicit CBodyDecoder(uint64_t most = UINT64_MAX);
    ~CBodyDecoder();
    CBodyDecoder(const CBodyDecoder&) = delete;
    CBodyDecoder& operator=(const CBodyDecoder&) = delete;

    /// For the codings an answer's Content-Encoding lists, in the order the
    /// server applied them ("gzip", "deflate, gzip", "identity" or none);
    /// false when one is not read here, or there are more than kMostCodings.
    bool Start(const std::string& codings);
    /// Decodes `n` more bytes of the body, handing the file's bytes to `put`;
    /// false when the stream is not of its coding, `put` refused, or a
    /// coding's output went past the bound (TooLarge).
    bool Feed(const char* bytes, size_t n, const Put& put);
    /// Whether every coded stream came to its end (a body not coded always does).
    bool Whole() const;
    /// Whether a coding's output went past the bound.
    bool TooLarge() const { return m_tooLarge; }

    class CStage;

private:
    bool FeedFrom(size_t stage, const char* bytes, size_t n, const Put& put);

    std::vector<std::unique_ptr<CStage>> m_stages;
    /// What each coding's output came to so far.
    std::vector<uint64_t> m_made;
    uint64_t m_most;
    bool m_tooLarge = false;
};

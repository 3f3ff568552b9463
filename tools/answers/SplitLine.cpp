#include "SplitLine.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Collects the fields as their ends are found.
class Fields {
  public:
    Fields(const char* line, LineFields& fields) : start_(line), fields_(fields) {
        fields_.count = 0;
    }

    void end(const char* at) {
        if (fields_.count < kFieldCount)
            fields_.first[fields_.count] = std::string_view(start_, at - start_);
        ++fields_.count;
        start_ = at + 1;
    }

    // Ends the last field at the line's end, without the CR before it.
    const char* finish(const char* at) {
        end(at);
        if (fields_.count <= kFieldCount) {
            std::string_view& last = fields_.first[fields_.count - 1];
            if (!last.empty() && last.back() == '\r')
                last.remove_suffix(1);
        }
        return at;
    }

  private:
    const char* start_;
    LineFields& fields_;
};

} // namespace

const char* SplitLine(const char* line, const char* end, LineFields& fields) {
    Fields found(line, fields);
    const char* p = line;
#if defined(__SSE2__)
    // Sixteen bytes at a time, stopping only at their TABs and LFs: a request's line is
    // a few such steps, where a search for each TAB would cost a call apiece.
    const __m128i tabs = _mm_set1_epi8('\t');
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    auto hitsIn = [&](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, tabs), _mm_cmpeq_epi8(bytes, lineFeeds));
    };
    auto noneIn64 = [&](const char* at) {
        const __m128i first = _mm_or_si128(hitsIn(at), hitsIn(at + 16));
        const __m128i second = _mm_or_si128(hitsIn(at + 32), hitsIn(at + 48));
        return _mm_movemask_epi8(_mm_or_si128(first, second)) == 0;
    };
    for (; end - p >= 16; p += 16) {
        unsigned hits = _mm_movemask_epi8(hitsIn(p));
        // Sixteen bytes of a field, which may be a long one: it goes by 64 bytes at a time
        // from here, as fast as memory gives them.
        if (hits == 0) {
            while (end - p >= 80 && noneIn64(p + 16))
                p += 64;
            continue;
        }
        for (; hits; hits &= hits - 1) {
            const char* at = p + __builtin_ctz(hits);
            if (*at == '\n')
                return found.finish(at);
            found.end(at);
        }
    }
    for (; p != end; ++p) {
        if (*p == '\n')
            return found.finish(p);
        if (*p == '\t')
            found.end(p);
    }
    return found.finish(end);
#else
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
    const char* lineEnd = lf ? lf : end;
    for (const char* tab; (tab = static_cast<const char*>(std::memchr(p, '\t', lineEnd - p)));
         p = tab + 1)
        found.end(tab);
    return found.finish(lineEnd);
#endif
}

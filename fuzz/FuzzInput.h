#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vellumora::fuzz {

// The fuzzer's bytes read front to back into values, so that one input drives a whole structure.
// Reading past the end gives zeros and empty values: every input is a valid one.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    [[nodiscard]] bool empty() const { return m_offset >= m_size; }

    [[nodiscard]] uint8_t byte() { return empty() ? 0 : m_data[m_offset++]; }

    template <typename Number>
    [[nodiscard]] Number number()
    {
        static_assert(std::is_arithmetic_v<Number>);
        unsigned char bytes[sizeof(Number)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        Number value{};
        std::memcpy(&value, bytes, sizeof(Number));
        return value;
    }

    // Up to `limit` bytes, as many as the next byte says.
    [[nodiscard]] QByteArray bytes(size_t limit = 255)
    {
        const size_t wanted = std::min<size_t>(byte(), limit);
        const size_t taken = std::min(wanted, m_size - std::min(m_offset, m_size));
        QByteArray result(reinterpret_cast<const char*>(m_data + m_offset),
                          static_cast<qsizetype>(taken));
        m_offset += taken;
        return result;
    }

    // A text of either kind the program receives: decoded from UTF-8 (malformed bytes become
    // U+FFFD) or taken as UTF-16 code units as they are, lone surrogates included.
    [[nodiscard]] QString text()
    {
        const bool utf16 = (byte() & 1) != 0;
        const QByteArray raw = bytes();
        if (utf16) {
            QString units(raw.size() / 2, Qt::Uninitialized);
            std::memcpy(units.data(), raw.constData(), static_cast<size_t>(units.size()) * 2);
            return units;
        }
        return QString::fromUtf8(raw);
    }

    // Everything not read yet.
    [[nodiscard]] QByteArray rest()
    {
        const size_t start = std::min(m_offset, m_size);
        m_offset = m_size;
        return {reinterpret_cast<const char*>(m_data + start),
                static_cast<qsizetype>(m_size - start)};
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// Stops the run with the input that broke a property: libFuzzer saves it as a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);      \
            abort();                                                                               \
        }                                                                                          \
    } while (false)

} // namespace vellumora::fuzz

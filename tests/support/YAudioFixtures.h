#pragma once
// Audio files made in the test: byte builders for RIFF/WAVE, AIFF and "yaf", FLAC through
// libFLAC's encoder and MP3 through LAME.
#include <FLAC/stream_encoder.h>
#include <lame.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace YAudioFixtures {

inline void PutLE(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void PutBE(std::string& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A chunk: identifier, little-endian size, data, and a pad byte after odd data.
inline std::string RiffChunk(const char* id, const std::string& data, bool pad = true)
{
    std::string out(id, 4);
    PutLE(out, data.size(), 4);
    out += data;
    if (pad && data.size() % 2)
        out += '\0';
    return out;
}

inline std::string FormatChunkData(int tag, int channels, int rate, int bits, int extra = 0)
{
    std::string f;
    PutLE(f, static_cast<uint64_t>(tag), 2);
    PutLE(f, static_cast<uint64_t>(channels), 2);
    PutLE(f, static_cast<uint64_t>(rate), 4);
    PutLE(f, static_cast<uint64_t>(rate) * channels * bits / 8, 4);
    PutLE(f, static_cast<uint64_t>(channels * bits / 8), 2);
    PutLE(f, static_cast<uint64_t>(bits), 2);
    f.append(static_cast<size_t>(extra), '\0');
    return f;
}

// RIFF/WAVE around the chunks.
inline std::string Riff(const std::string& chunks, const char* form = "WAVE")
{
    std::string out = "RIFF";
    PutLE(out, chunks.size() + 4, 4);
    out += std::string(form, 4) + chunks;
    return out;
}

inline std::string Wav(int tag, int channels, int rate, int bits, const std::string& samples)
{
    return Riff(RiffChunk("fmt ", FormatChunkData(tag, channels, rate, bits)) + RiffChunk("data", samples));
}

// Little-endian 16-bit samples as bytes.
inline std::string Pcm16(const std::vector<int16_t>& samples)
{
    std::string out;
    for (int16_t s : samples)
        PutLE(out, static_cast<uint16_t>(s), 2);
    return out;
}

// The 80-bit big-endian extended form of a positive value.
inline std::string Extended80(double value)
{
    std::string out;
    int exponent = 0;
    const double mantissa = std::frexp(value, &exponent); // value = mantissa * 2^exponent, 0.5 <= m < 1
    const uint64_t bits = static_cast<uint64_t>(std::ldexp(mantissa, 64));
    PutBE(out, static_cast<uint64_t>(exponent - 1 + 16383), 2);
    PutBE(out, bits, 8);
    return out;
}

inline std::string AiffChunk(const char* id, const std::string& data)
{
    std::string out(id, 4);
    PutBE(out, data.size(), 4);
    out += data;
    if (data.size() % 2)
        out += '\0';
    return out;
}

inline std::string CommonChunk(int channels, uint32_t frames, int bits, double rate)
{
    std::string c;
    PutBE(c, static_cast<uint64_t>(channels), 2);
    PutBE(c, frames, 4);
    PutBE(c, static_cast<uint64_t>(bits), 2);
    return AiffChunk("COMM", c + Extended80(rate));
}

inline std::string SoundChunk(const std::string& data, uint32_t offset = 0)
{
    std::string s;
    PutBE(s, offset, 4);
    PutBE(s, 0, 4);
    s.append(offset, '\0');
    return AiffChunk("SSND", s + data);
}

inline std::string Form(const std::string& chunks, const char* type = "AIFF")
{
    std::string out = "FORM";
    PutBE(out, chunks.size() + 4, 4);
    return out + std::string(type, 4) + chunks;
}

// A "yaf" file: header and the channels one after the other.
inline std::string Yaf(int rate, int channels, int frames, float scale, const std::vector<int32_t>& samples)
{
    std::string out = "YAF1";
    out.append(32, '\0');
    PutLE(out, static_cast<uint32_t>(rate), 4);
    PutLE(out, static_cast<uint32_t>(channels), 4);
    PutLE(out, static_cast<uint32_t>(frames), 4);
    uint32_t s;
    std::memcpy(&s, &scale, 4);
    PutLE(out, s, 4);
    out.append(8, '\0');
    for (int32_t v : samples)
        PutLE(out, static_cast<uint32_t>(v), 4);
    return out;
}

// A FLAC stream of the interleaved samples (each within the bit depth).
inline std::string Flac(const std::vector<int32_t>& interleaved, int channels, int bits, int rate)
{
    // The encoder goes back to the stream information at the end to write the MD5 signature.
    struct Output
    {
        std::string bytes;
        size_t position = 0;
    } out;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, static_cast<uint32_t>(channels));
    FLAC__stream_encoder_set_bits_per_sample(encoder, static_cast<uint32_t>(bits));
    FLAC__stream_encoder_set_sample_rate(encoder, static_cast<uint32_t>(rate));
    auto write = [](const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes, uint32_t, uint32_t,
                    void* client) {
        auto& o = *static_cast<Output*>(client);
        if (o.bytes.size() < o.position + bytes)
            o.bytes.resize(o.position + bytes);
        std::memcpy(&o.bytes[o.position], buffer, bytes);
        o.position += bytes;
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    };
    auto seek = [](const FLAC__StreamEncoder*, FLAC__uint64 offset, void* client) {
        static_cast<Output*>(client)->position = static_cast<size_t>(offset);
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    };
    auto tell = [](const FLAC__StreamEncoder*, FLAC__uint64* offset, void* client) {
        *offset = static_cast<Output*>(client)->position;
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    };
    FLAC__stream_encoder_init_stream(encoder, write, seek, tell, nullptr, &out);
    FLAC__stream_encoder_process_interleaved(encoder, interleaved.data(),
                                             static_cast<uint32_t>(interleaved.size() / static_cast<size_t>(channels)));
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);
    return out.bytes;
}

struct Mp3Options
{
    int channels = 2;
    int rate = 44100;
    int bitRate = 128; // constant bit rate; 0 with vbr
    bool vbr = false;
    bool freeFormat = false;
};

// MPEG layer III frames (no LAME information frame) of the interleaved samples.
inline std::string Mp3(const std::vector<int16_t>& interleaved, const Mp3Options& options)
{
    lame_global_flags* flags = lame_init();
    lame_set_num_channels(flags, options.channels);
    lame_set_in_samplerate(flags, options.rate);
    lame_set_out_samplerate(flags, options.rate);
    lame_set_mode(flags, options.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_bWriteVbrTag(flags, 0);
    if (options.vbr) {
        lame_set_VBR(flags, vbr_default);
        lame_set_VBR_quality(flags, 2.0f);
        lame_set_VBR_min_bitrate_kbps(flags, 32);
    } else {
        lame_set_brate(flags, options.bitRate);
    }
    if (options.freeFormat)
        lame_set_free_format(flags, 1);
    lame_init_params(flags);
    const int frames = static_cast<int>(interleaved.size()) / options.channels;
    std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int written;
    if (options.channels == 1)
        written = lame_encode_buffer(flags, interleaved.data(), interleaved.data(), frames, buffer.data(),
                                     static_cast<int>(buffer.size()));
    else
        written = lame_encode_buffer_interleaved(flags, const_cast<short*>(interleaved.data()), frames, buffer.data(),
                                                 static_cast<int>(buffer.size()));
    std::string out(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written > 0 ? written : 0));
    written = lame_encode_flush(flags, buffer.data(), static_cast<int>(buffer.size()));
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written > 0 ? written : 0));
    lame_close(flags);
    return out;
}

// Interleaved 16-bit sine tones, one frequency per channel.
inline std::vector<int16_t> Sine16(int frames, int channels, int rate, double amplitude)
{
    std::vector<int16_t> out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out.push_back(static_cast<int16_t>(
                std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * (440.0 + 220.0 * c) * i / rate))));
    return out;
}

} // namespace YAudioFixtures

#include "system/YZLibStream.h"

#include <cstdlib>

#include <zlib.h>

#include "core/YTranslate.h"

namespace {

// The version text the stream hands to zlib's initialisation entries; zlib accepts any
// 1.x library with the same record size.
constexpr const char* kZLibVersion = "1.2.3";

[[noreturn]] void ThrowZLib(const YString& message, int32_t code)
{
    throw YException(YString(), YTranslate(message), code);
}

} // namespace

YZLibStream::YZLibStream(YStream* stream, bool compressing, int32_t quality)
{
    Initialize(stream, compressing, quality);
}

YZLibStream::~YZLibStream()
{
    try {
        Close();
    } catch (const YException&) {
        // Never finished: end the compressor without writing its trailer.
        deflateEnd(zlib_);
        std::free(zlib_);
        zlib_ = nullptr;
    }
}

void YZLibStream::Initialize(YStream* stream, bool compressing, int32_t quality)
{
    Close();
    compressing_ = compressing;
    stream_ = stream;
    count_ = 0;
    ended_ = false;
    if (!stream)
        return;
    zlib_ = static_cast<z_stream*>(std::calloc(1, sizeof(z_stream)));
    if (!zlib_)
        ThrowZLib("Out of memory.", 0);
    int result;
    if (compressing) {
        int level = (quality - 1) / 10;
        level = level < 0 ? 0 : level > 9 ? 9 : level;
        result = deflateInit_(zlib_, level, kZLibVersion, static_cast<int>(sizeof(z_stream)));
    } else {
        result = inflateInit_(zlib_, kZLibVersion, static_cast<int>(sizeof(z_stream)));
    }
    if (result != Z_OK) {
        std::free(zlib_);
        zlib_ = nullptr;
        ThrowZLib(compressing ? YString("Could not initialize deflating.") : YString("Could not initialize inflating."),
                  YStreamError::OpenError);
    }
}

YStream* YZLibStream::GetSubstream()
{
    return stream_;
}

void YZLibStream::Write(const void* data, int32_t count)
{
    if (!compressing_ || !zlib_)
        ThrowNotImplemented("write to stream");
    if (count <= 0)
        return;
    zlib_->next_in = static_cast<Bytef*>(const_cast<void*>(data));
    zlib_->avail_in = static_cast<uInt>(count);
    Deflate(Z_NO_FLUSH, output_);
    count_ += static_cast<uint64_t>(count);
}

void YZLibStream::Deflate(int flush, uint8_t* buffer)
{
    // Until deflate leaves room in the buffer, it has more to give.
    do {
        zlib_->next_out = buffer;
        zlib_->avail_out = kBufferSize;
        deflate(zlib_, flush);
        const int32_t produced = static_cast<int32_t>(kBufferSize - zlib_->avail_out);
        if (produced > 0)
            stream_->Write(buffer, produced);
    } while (zlib_->avail_out == 0);
}

void YZLibStream::Finish()
{
    if (!compressing_ || !zlib_)
        return;
    uint8_t scratch[kBufferSize];
    zlib_->next_in = nullptr;
    zlib_->avail_in = 0;
    Deflate(Z_FINISH, scratch);
    deflateEnd(zlib_);
    std::free(zlib_);
    zlib_ = nullptr;
}

int32_t YZLibStream::Read(void* buffer, int32_t count)
{
    if (compressing_ || !zlib_)
        ThrowNotImplemented("read from stream");
    if (count <= 0)
        return 0;
    zlib_->next_out = static_cast<Bytef*>(buffer);
    zlib_->avail_out = static_cast<uInt>(count);
    do {
        if (zlib_->avail_in == 0) {
            int32_t got = stream_->Read(input_, sizeof input_);
            if (got <= 0) {
                if (ended_)
                    return 0;
                ThrowZLib("Source compressed stream has invalid content.", YStreamError::BadInput);
            }
            zlib_->next_in = input_;
            zlib_->avail_in = static_cast<uInt>(got);
        }
        int result = inflate(zlib_, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            ended_ = true;
            int32_t produced = count - static_cast<int32_t>(zlib_->avail_out);
            count_ += static_cast<uint64_t>(produced);
            return produced;
        }
        // A broken record cannot make progress either: report it rather than spin.
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_NEED_DICT || result == Z_STREAM_ERROR)
            ThrowZLib("Source compressed stream has invalid content.", YStreamError::DataError);
    } while (zlib_->avail_out > 0);
    count_ += static_cast<uint64_t>(count);
    return count;
}

int64_t YZLibStream::GetPosition()
{
    return static_cast<int64_t>(count_);
}

void YZLibStream::Flush()
{
    if (stream_)
        stream_->Flush();
}

bool YZLibStream::IsEnd()
{
    return stream_ ? stream_->IsEnd() : true;
}

void YZLibStream::Close()
{
    if (!stream_)
        return;
    if (!compressing_) {
        if (zlib_) {
            inflateEnd(zlib_);
            std::free(zlib_);
        }
    } else if (zlib_) {
        ThrowZLib("ZLIB stream has not been terminated.", YStreamError::DataError);
    }
    zlib_ = nullptr;
    stream_ = nullptr;
}

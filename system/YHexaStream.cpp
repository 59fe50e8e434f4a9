#include "system/YHexaStream.h"

#include "core/YHexDigits.h"

// --- Dispatch stream ---

void YDispatchStream::Seek(int64_t offset, int32_t origin)
{
    stream_->Seek(offset, origin);
}

void YDispatchStream::Flush()
{
    stream_->Flush();
}

bool YDispatchStream::IsEnd()
{
    return stream_->IsEnd();
}

bool YDispatchStream::IsOpen()
{
    return stream_ != nullptr;
}

// --- Hexadecimal stream ---

void YHexaStream::Write(const void* data, int32_t count)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    char text[256];
    while (count > 0) {
        int32_t piece = count < 128 ? count : 128;
        for (int32_t i = 0; i < piece; ++i) {
            text[2 * i] = YHexDigitChar(bytes[i] >> 4);
            text[2 * i + 1] = YHexDigitChar(bytes[i]);
        }
        stream_->Write(text, 2 * piece);
        bytes += piece;
        count -= piece;
    }
}

int32_t YHexaStream::Read(void* buffer, int32_t count)
{
    if (count < 1)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    uint8_t text[256];
    int32_t stored = 0;
    while (stored < count) {
        int32_t wanted = count - stored;
        int32_t piece = wanted < 128 ? wanted : 128;
        int32_t read = stream_->Read(text, 2 * piece);
        int32_t got = read > 0 ? read / 2 : 0;
        for (int32_t i = 0; i < got; ++i)
            out[stored + i] = static_cast<uint8_t>(YHexDigitValue(text[2 * i]) * 16 + YHexDigitValue(text[2 * i + 1]));
        stored += got;
        if (got < piece)
            break;
    }
    return stored;
}

int64_t YHexaStream::GetPosition()
{
    return stream_->GetPosition() / 2;
}

int64_t YHexaStream::GetSize()
{
    return stream_->GetSize() / 2;
}

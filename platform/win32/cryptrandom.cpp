#include "platform/win32/cryptrandom.h"

#include <cerrno>
#include <sys/random.h>

unsigned char WINAPI RtlGenRandom(void* randomBuffer, ULONG randomBufferLength)
{
    auto* out = static_cast<unsigned char*>(randomBuffer);
    ULONG done = 0;
    while (done < randomBufferLength) {
        const ssize_t got = ::getrandom(out + done, randomBufferLength - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        done += static_cast<ULONG>(got);
    }
    return 1;
}

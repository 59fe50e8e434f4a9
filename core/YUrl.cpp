#include "core/YUrl.h"

void YSplitUrl(const YString& address, YString& host, YString& path, uint16_t& port)
{
    YString rest = address;
    const int scheme = address.FindNoCase(YString("://"));
    if (scheme >= 0)
        rest = address.Mid(scheme + 3, address.GetLength());
    const int slash = rest.Find(u'/');
    if (slash < 0) {
        host = rest;
        path = YString("/");
    } else {
        host = rest.Mid(0, slash);
        path = rest.Mid(slash, rest.GetLength());
    }
    const int colon = host.Find(u':');
    if (colon < 0) {
        port = 80;
        return;
    }
    port = static_cast<uint16_t>(host.Mid(colon + 1, host.GetLength()).ToInt64(10));
    if (port == 0)
        port = 80;
    host = host.Mid(0, colon);
}

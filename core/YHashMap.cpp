#include "core/YHashMap.h"

namespace {

int CompareRecord(const YTextRecord& record, const YString& text, const YString& context)
{
    const int c = YCompareNames(record.text, text);
    return c != 0 ? c : YCompareNames(record.context, context);
}

} // namespace

YTranslationTable::~YTranslationTable()
{
    count = 0;
    for (YList<YTextRecord>& bucket : buckets)
        bucket.Clear();
    callback.Reset();
}

int YTranslationTable::BucketOf(const YString& text, const YString& context)
{
    return (text.HashNoCase() ^ context.HashNoCase()) & (BucketCount - 1);
}

int32_t YTranslationTable::Add(const YString& text, const YString& context, const YString& translation)
{
    YList<YTextRecord>& bucket = buckets[BucketOf(text, context)];
    int32_t i = 0;
    while (i < bucket.count && CompareRecord(*bucket.items[i], text, context) < 0)
        ++i;
    auto* record = new YTextRecord{text, context, translation};
    try {
        bucket.Insert(i, record);
    } catch (...) {
        delete record;
        throw;
    }
    ++count;
    return i;
}

YString YTranslationTable::Lookup(const YString& text, const YString& context) const
{
    const YList<YTextRecord>& bucket = buckets[BucketOf(text, context)];
    const int32_t index =
        YFindSortedTwoKeys(0, bucket.count - 1, &bucket, text, context, [](const YTextRecord& record) {
            return std::pair<const YString&, const YString&>(record.text, record.context);
        });
    return index < 0 ? text : bucket.items[index]->translation;
}

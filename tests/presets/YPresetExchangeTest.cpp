// The online preset exchange against a scripted server on the loopback: what is received,
// merged, marked and sent, and that a reply that fails in any way leaves the presets file as
// it was but for the attempt's time stamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/YEffectAdapterTestSupport.h"
#include "presets/YPresetTestSupport.h"
#include "presets/YPresetWindowTestSupport.h"
#include "support/YFailureMessage.h"
#include "support/YScriptedHTTPServer.h"
#include "system/YDateTime.h"

namespace {

using Reply = YScriptedHTTPServer::Reply;
using Delivery = YScriptedHTTPServer::Delivery;

// The one message for an exchange that got no usable answer, whether the server was missing, too
// slow, refused the request or sent something unreadable.
const char* const kNoServer = "Could not access the preset exchange server.";

// The reply body of a receive request: the document packed and as hexadecimal.
std::string PackedHex(const YXmlItem& document)
{
    YMemoryStream stream;
    document.SavePacked(stream);
    return YPresets::EncodeHexadecimal(stream).ToStdString();
}

// The document that a send request's "data" holds.
void Unpack(const std::string& hex, YXmlItem& document)
{
    YMemoryStream bytes;
    YPresets::DecodeHexadecimal(YString::CopyFromAnsi(hex.c_str()), bytes);
    // Unpacks at most 1 MiB, which is ample for the few presets these tests send.
    YPresets::LoadPackedOrPlain(document, bytes, int64_t{1} << 20);
}

// The index is given as text, as it stands in the file. A received preset counts as new when its
// index is not below the one on the local root.
YXmlItem* AddIndexed(YXmlItem& parent, const char* name, const char* index)
{
    YXmlItem* preset = AddPreset(parent, name);
    preset->SetAttribute(YString("ExchangeIndex"), YString::CopyFromAnsi(index));
    return preset;
}

// A progress window that counts and cancels at the given advance (0: never).
struct CancellingProgress : YPresetProgress
{
    // Static, because the progress object is made inside the exchange and the test never holds it.
    // Both numbers outlive the object, so a test has to set them before each exchange.
    static inline int cancelAt = 0;
    static inline int advances = 0;
    static std::unique_ptr<YPresetProgress> Open(const YString&, YControl*, int32_t)
    {
        return std::make_unique<CancellingProgress>();
    }
    void Advance() override
    {
        // Counts first and compares then: 1 cancels at the first advance, and 0 never matches
        // because the count is at least 1 by now.
        if (++advances == cancelAt)
            throw YException(YString(), YString("Processing has been cancelled."));
    }
    void SetText(const YString&) override {}
};

class YPresetExchange : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // Keeps the cases with silent or trickling servers short; each of them has to run into
        // this deadline.
        manager.ExchangeLimits.RequestDeadlineMs = 300;
    }

    // A local file with one own preset "Mine" not yet offered.
    void SaveMine()
    {
        YXmlItem root(RootName());
        AddPreset(root, "Mine");
        PackPresets(root);
        Save(root);
    }

    // The received document with one new preset.
    static std::string FreshReply()
    {
        YXmlItem document(YString("server"));
        AddIndexed(document, "Fresh", "1");
        return PackedHex(document);
    }

    void ReadBack(YXmlItem& root)
    {
        EXPECT_TRUE(YPresets::ReadPresetsFile(manager.GetPresetsFilePath(), manager.NamePrefix, root));
    }
};

// Gives the first match in the collected order, or null when there is none. The pointer leads into
// root and is valid as long as root is.
YXmlItem* FindPreset(YXmlItem& root, const char* name)
{
    YArray<YXmlItem*> list;
    CollectPresets(root, list);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        if (list[i]->GetAttribute(YString("name")) == YString::CopyFromAnsi(name))
            return list[i];
    return nullptr;
}

TEST_F(YPresetExchange, AFirstExchangeTakesTheNewPresetsAndSendsTheOwnOnes)
{
    YXmlItem local(RootName());
    AddPreset(local, "Mine");
    AddPreset(local, "Preset 4"); // a default name is never sent
    YXmlItem* offeredBefore = AddPreset(local, "Offered");
    PackPresets(local);
    // An index on a local preset means that it was already offered or received, so this one must
    // not be sent again.
    offeredBefore->SetAttribute(YString("ExchangeIndex"), YString("0"));
    Save(local);

    // The name of the received root element does not matter: other tests use "server" for it.
    YXmlItem document(YString("anything"));
    AddPreset(document, "Unindexed"); // -1: older than anything
    AddIndexed(document, "Zero", "0");
    AddIndexed(document, "Five", "5");
    AddIndexed(document, "MINE", "2"); // the name exists: not taken
    AddIndexed(*AddFolder(document, "Shared"), "Deep", "3");
    YScriptedHTTPServer server({{PackedHex(document)}, {"  ok  \r\n"}});

    // Three are taken: Zero, Five and Deep. Zero shows that an index equal to the local one is
    // enough, since a root without an index counts as 0; MINE shows that names are compared
    // without regard to case.
    EXPECT_EQ(manager.ExchangeOnline(
                  YString::CopyFromAnsi(server.Address().c_str()) + YString("/yonlinepresetexchange.php"), nullptr),
              3);

    ASSERT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(server.RequestLine(0), "POST /yonlinepresetexchange.php HTTP/1.0");
    EXPECT_EQ(server.FieldsOf(0), (YScriptedHTTPServer::Fields{{"cmd", "receive"}, {"id", "Test"}}));
    YScriptedHTTPServer::Fields sent = server.FieldsOf(1);
    EXPECT_EQ(sent["id"], "Test");
    EXPECT_EQ(sent["cmd"], "send");
    YXmlItem offered;
    Unpack(sent["data"], offered);
    YArray<YXmlItem*> offeredList;
    CollectPresets(offered, offeredList);
    // Of the three local presets only Mine is sent: "Preset 4" has a default name and "Offered"
    // already has an index.
    ASSERT_EQ(offeredList.GetCount(), 1);
    EXPECT_EQ(offeredList[0]->GetAttribute(YString("name")), YString("Mine"));
    // The stamp is set before the document is packed for sending, so the server receives it too.
    EXPECT_TRUE(offered.HasAttribute(YString("LastOnlineExchange")));

    YXmlItem root;
    ReadBack(root);
    // The larger of 0 and the largest index received (5), plus 1.
    EXPECT_EQ(root.GetAttribute(YString("ExchangeIndex")), YString("6"));
    YDateTime stamp = YParseDateTime(root.GetAttribute(YString("LastOnlineExchange")));
    // Parsing the stamp and formatting it again has to give the same text; a stamp that could not
    // be read back would make each later check find the exchange due.
    EXPECT_EQ(FormatExchangeTime(stamp), root.GetAttribute(YString("LastOnlineExchange")));
    EXPECT_EQ(FindPreset(root, "Unindexed"), nullptr);
    for (const char* name : {"Zero", "Five", "Deep"}) {
        ASSERT_NE(FindPreset(root, name), nullptr) << name;
        // A taken preset gets the new index of the local root and not the one it came with: Five
        // arrives with 5 and is stored with 6.
        EXPECT_EQ(FindPreset(root, name)->GetAttribute(YString("ExchangeIndex")), YString("6")) << name;
    }
    // Every own preset is marked offered once anything was sent, the default-named one too.
    EXPECT_EQ(FindPreset(root, "Mine")->GetAttribute(YString("ExchangeIndex")), YString("0"));
    EXPECT_EQ(FindPreset(root, "Preset 4")->GetAttribute(YString("ExchangeIndex")), YString("0"));
}

TEST_F(YPresetExchange, OnlyAFirstReplyLineOfOkAloneAcceptsTheSentPresets)
{
    struct Case
    {
        Reply reply;
        bool accepted;
    };
    // Spaces, tabs and letter case around the word do not matter, nor do later lines. More text on
    // the first line, an error status despite a body of OK, or no answer at all each refuse the
    // presets.
    const Case cases[] = {
        {{"OK\n"}, true}, {{" \tok \r\nmore lines\n"}, true},    {{"OK then\n"}, false},
        {{""}, false},    {{"OK\n", "500 Server Error"}, false}, {{"OK\n", "200 OK", Delivery::Silent}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body + " " + c.reply.status);
        // Written anew for each case, because an accepted exchange adds Fresh and marks Mine,
        // which would leave the next case nothing to send.
        SaveMine();
        const std::string before = PresetsText();
        YScriptedHTTPServer server({{FreshReply()}, c.reply});
        const YString address = YString::CopyFromAnsi(server.Address().c_str());
        if (c.accepted) {
            EXPECT_EQ(manager.ExchangeOnline(address, nullptr), 1);
            YXmlItem root;
            ReadBack(root);
            EXPECT_NE(FindPreset(root, "Fresh"), nullptr);
            EXPECT_EQ(FindPreset(root, "Mine")->GetAttribute(YString("ExchangeIndex")), YString("0"));
        } else {
            // A refused send loses the whole exchange: it comes again next time.
            EXPECT_EQ(YExpectFailure(0, [&] { manager.ExchangeOnline(address, nullptr); }), kNoServer);
            // Not even the time stamp is left behind, unlike after a failed receive, so the
            // exchange stays due.
            EXPECT_EQ(PresetsText(), before);
        }
        // Both requests are made even in the refused cases, as the receive succeeded each time.
        EXPECT_EQ(server.RequestCount(), 2u);
    }
}

TEST_F(YPresetExchange, AReplyThatCannotBeUsedLeavesOnlyTheTimeStamp)
{
    std::string oversized = FreshReply();
    // Pads to MaxReplyBytes + 2 characters: with a limit of 1000 and a reply of 300, 702 zeros are
    // added to reach 1002. Zeros are hexadecimal digits, so the length is what breaks the rule.
    oversized.append(static_cast<size_t>(manager.ExchangeLimits.MaxReplyBytes) - oversized.size() + 2, '0');
    YXmlItem large(YString("server"));
    // A run of 4096 equal characters packs into little but unpacks to more than the 1024 bytes
    // allowed in its case, so the limit has to apply to the unpacked size.
    AddIndexed(large, "Fresh", "1")->Text = YString::CopyFromAnsi(std::string(4096, 'x').c_str());
    struct Case
    {
        const char* what;
        Reply reply;
        // The other cases keep 32 MiB, so that this limit plays no part in their failure.
        int64_t maxDocument = int64_t{32} << 20;
    };
    // The cases fail at different stages: status, transfer, length, digits, parsing and unpacking.
    // In "not hexadecimal" a line end after an otherwise good reply is enough to make it unusable.
    const Case cases[] = {
        {"empty", {""}},
        {"not 2xx", {FreshReply(), "404 Not Found"}},
        {"truncated", {FreshReply(), "200 OK", Delivery::Truncated}},
        {"trickled", {FreshReply(), "200 OK", Delivery::Trickled}},
        {"no answer", {FreshReply(), "200 OK", Delivery::Silent}},
        {"oversized", {oversized}},
        {"not hexadecimal", {FreshReply() + "\r\n"}},
        {"not XML", {"4E4F"}},
        {"inflates too far", {PackedHex(large)}, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveMine();
        YXmlItem before;
        ASSERT_TRUE(YPresets::ReadPresetsFile(manager.GetPresetsFilePath(), manager.NamePrefix, before));
        // Set in each round, as the manager keeps the value and the last case lowers it.
        manager.ExchangeLimits.MaxDocumentBytes = c.maxDocument;
        YScriptedHTTPServer server({c.reply});
        EXPECT_EQ(YExpectFailure(
                      0, [&] { manager.ExchangeOnline(YString::CopyFromAnsi(server.Address().c_str()), nullptr); }),
                  kNoServer);
        // After a failed receive nothing is sent, although Mine is still waiting to be offered.
        EXPECT_EQ(server.RequestCount(), 1u);
        YXmlItem after;
        ReadBack(after);
        EXPECT_TRUE(after.HasAttribute(YString("LastOnlineExchange")));
        // SaveMine writes no stamp, so with this one removed the two documents have to be equal as
        // a whole.
        after.RemoveAttribute(YString("LastOnlineExchange"));
        EXPECT_EQ(Compact(after), Compact(before));
    }

    // No server at all ends the same way.
    SaveMine();
    // Nobody listens on this port, so it is the connection itself that fails.
    const YString nobody =
        YString::CopyFromAnsi(("http://127.0.0.1:" + std::to_string(LocalTestServer::UnusedPort()) + "/x.php").c_str());
    EXPECT_EQ(YExpectFailure(0, [&] { manager.ExchangeOnline(nobody, nullptr); }), kNoServer);
    YXmlItem stamped;
    ReadBack(stamped);
    EXPECT_TRUE(stamped.HasAttribute(YString("LastOnlineExchange")));
}

TEST_F(YPresetExchange, AReceivedPresetWithoutANameEndsTheExchangeUntouched)
{
    SaveMine();
    const std::string before = PresetsText();
    YXmlItem document(YString("server"));
    // A usable preset stands before the nameless one, to show that the reply is not merged in
    // part.
    AddIndexed(document, "Fine", "1");
    AddPreset(document, nullptr, "nameless");
    YScriptedHTTPServer server({{PackedHex(document)}});
    // Ends with 0 and no failure. Mine is not sent either, and the unchanged text shows that no
    // time stamp was written.
    EXPECT_EQ(manager.ExchangeOnline(YString::CopyFromAnsi(server.Address().c_str()), nullptr), 0);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(PresetsText(), before);
}

TEST_F(YPresetExchange, WithNothingToSendOneRequestMergesAndAdvancesTheIndex)
{
    YXmlItem local(RootName());
    local.SetAttribute(YString("ExchangeIndex"), YString("2"));
    AddPreset(local, "Preset 1");
    YXmlItem* received = AddPreset(local, "Received");
    PackPresets(local);
    // Marked as already exchanged; the other local preset has a default name, so there is nothing
    // to send.
    received->SetAttribute(YString("ExchangeIndex"), YString("1"));
    Save(local);
    YXmlItem document(YString("server"));
    AddIndexed(document, "Old", "1"); // below the local index 2
    AddIndexed(document, "Got", "2");
    AddIndexed(*AddFolder(document, nullptr), "In a nameless folder", "4"); // skipped
    YScriptedHTTPServer server({{PackedHex(document)}});
    // Only Got is new: its index 2 equals the local one, which is enough, while Old with 1 is
    // below it.
    EXPECT_EQ(manager.ExchangeOnline(YString::CopyFromAnsi(server.Address().c_str()), nullptr), 1);
    EXPECT_EQ(server.RequestCount(), 1u);
    YXmlItem root;
    ReadBack(root);
    // The largest index received is 4, plus 1 gives 5. The preset in the nameless folder counts
    // for this although it is not taken itself.
    EXPECT_EQ(root.GetAttribute(YString("ExchangeIndex")), YString("5"));
    EXPECT_EQ(FindPreset(root, "Old"), nullptr);
    EXPECT_EQ(FindPreset(root, "In a nameless folder"), nullptr);
    EXPECT_EQ(FindPreset(root, "Got")->GetAttribute(YString("ExchangeIndex")), YString("5"));
    // Nothing was sent, so nothing was marked.
    EXPECT_FALSE(FindPreset(root, "Preset 1")->HasAttribute(YString("ExchangeIndex")));
}

TEST_F(YPresetExchange, ACancelDuringTheReceiveIsNoReplyAndAfterItLeavesTheFileAlone)
{
    struct CancellingDialogs final : PresetDialogsStandIn
    {
        std::unique_ptr<YPresetProgress> OpenProgress(const YString& message, YControl* owner, int32_t steps) override
        {
            return CancellingProgress::Open(message, owner, steps);
        }
    } dialogs;
    struct Case
    {
        // An advance of 1 falls in the receive, where a cancel is treated like a missing reply:
        // the stamp is written and the server message shown. At 2 the receive is over, and the
        // cancel comes through with its own message before anything is written.
        int cancelAt;
        const char* message;
        bool stamped;
    } cases[] = {{1, kNoServer, true}, {2, "Processing has been cancelled.", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        SaveMine();
        const std::string before = PresetsText();
        CancellingProgress::cancelAt = c.cancelAt;
        // The count left by the first case is 1; without this reset the second case would already
        // cancel at its first advance, during the receive.
        CancellingProgress::advances = 0;
        YScriptedHTTPServer server({{FreshReply()}});
        EXPECT_EQ(YExpectFailure(
                      0, [&] { manager.ExchangeOnline(YString::CopyFromAnsi(server.Address().c_str()), nullptr); }),
                  c.message);
        // Compares two truth values: the text may differ from before exactly in the case that
        // expects a stamp.
        EXPECT_EQ(PresetsText() != before, c.stamped);
        YXmlItem root;
        ReadBack(root);
        EXPECT_EQ(FindPreset(root, "Fresh"), nullptr);
    }
}

TEST_F(YPresetExchange, ALocalFileThatCannotBeReadIsNeitherExchangedNorWritten)
{
    const std::string damaged = "<Testpresets><preset name=\"A\"></wrong></Testpresets>";
    WriteFile(PresetsPath(), damaged);
    // If the exchange asked the server before reading the file, this address would give the server
    // message; the parser's message below shows that the file is read first.
    const YString nobody =
        YString::CopyFromAnsi(("http://127.0.0.1:" + std::to_string(LocalTestServer::UnusedPort()) + "/x.php").c_str());
    EXPECT_EQ(YExpectFailure(256, [&] { manager.ExchangeOnline(nobody, nullptr); }),
              "Invalid file contents. Invalid closing element name.");
    EXPECT_EQ(PresetsText(), damaged);
}

TEST_F(YPresetExchange, AnExchangeIsDueAfterTheIntervalOrWithoutAReadableStamp)
{
    YXmlItem root(RootName());
    EXPECT_FALSE(manager.IsOnlineExchangeDue(root)); // no address
    manager.ExchangeAddress = YString("http://127.0.0.1:1/yonlinepresetexchange.php");
    EXPECT_TRUE(manager.IsOnlineExchangeDue(root));
    YDateTime now = YDateTime::GetLocalTime();
    // Taken once, so that the ages of all cases are counted from the same moment.
    const int64_t seconds = now.ToSeconds();
    struct Case
    {
        // Seconds before now, with 86400 to a day. One day is not due, seven days and a minute
        // are. A negative age is a stamp in the future: eight days ahead is due as well, or a
        // clock once set wrong would hold the exchange back until that date.
        int64_t ago;
        bool due;
    } cases[] = {{8 * 86400, true}, {7 * 86400 + 60, true}, {86400, false}, {0, false}, {-8 * 86400, true}};
    for (const Case& c : cases) {
        YDateTime stamp;
        stamp.FromSeconds(seconds - c.ago);
        root.SetAttribute(YString("LastOnlineExchange"), FormatExchangeTime(stamp));
        EXPECT_EQ(manager.IsOnlineExchangeDue(root), c.due) << c.ago;
    }
    // Text that is no date, or a date that does not exist, must count as no stamp, so that a
    // damaged attribute cannot stop the exchange for good.
    for (const char* text : {"yesterday", "2024-13-45 99:99:99", "", "2999-01-01"}) {
        root.SetAttribute(YString("LastOnlineExchange"), YString::CopyFromAnsi(text));
        EXPECT_TRUE(manager.IsOnlineExchangeDue(root)) << text;
    }
    // Eight days were due under the default interval and are not under one of 30 days.
    manager.ExchangeIntervalDays = 30;
    YDateTime stamp;
    stamp.FromSeconds(seconds - 8 * 86400);
    root.SetAttribute(YString("LastOnlineExchange"), FormatExchangeTime(stamp));
    EXPECT_FALSE(manager.IsOnlineExchangeDue(root));
}

TEST_F(YPresetExchange, TheWindowsAutomaticExchangeReadsTheFileAgainOnlyWhenPresetsArrived)
{
    SaveMine();
    // Two replies are enough: one for the receive and one for sending Mine.
    YScriptedHTTPServer server({{FreshReply()}, {"OK\n"}});
    manager.ExchangeAddress = YString::CopyFromAnsi(server.Address().c_str());
    YXmlItem root;
    ReadBack(root);
    // True tells that root was read again from the file, so pointers into its earlier contents
    // must not be used after the call.
    EXPECT_TRUE(manager.ExchangeOnlineWhenDue(root, nullptr));
    EXPECT_NE(FindPreset(root, "Fresh"), nullptr);
    // Stamped just now: not due again, nothing asked.
    EXPECT_FALSE(manager.ExchangeOnlineWhenDue(root, nullptr));
    // Still the two requests of the first call; the second call returned without asking the
    // server.
    EXPECT_EQ(server.RequestCount(), 2u);
}

// The plug-in with a real preset manager, as the shell makes it.
class PresetsAdapter : public YAudioEffectPluginToAudioPluginAdapter
{
public:
    ~PresetsAdapter() override { ClearAutomationAdapters(); }
    YPluginPresetManager* CreatePresetManager() override
    {
        // The manager works on this plug-in through the pointer it is given, so it must not
        // outlive it.
        return new YPresetManagerT<YAudioEffectPluginToAudioPluginAdapter>(this);
    }
};

TEST_F(YPresetExchange, ExchangeNowTellsTheOutcome)
{
    DialogScript dialogs;
    PresetsAdapter plugin;
    Initialize(plugin);
    auto& pluginManager = *dynamic_cast<YPresetManagerBase*>(plugin.GetPresetManager());
    pluginManager.ExchangeLimits.RequestDeadlineMs = 300;
    YControl owner(nullptr, YString("settings"));

    // No server configured.
    OnExchangePresetsNow(plugin, &owner);
    YXmlItem document(YString("server"));
    AddIndexed(document, "One", "1");
    AddIndexed(document, "Two", "1");
    // One reply for each of the three calls below: the plug-in has no presets of its own to offer,
    // so an exchange is a single request. The call before this one had no address and uses none of
    // them.
    YScriptedHTTPServer server({{PackedHex(document)}, {PackedHex(document)}, {""}});
    YXmlItem configuration;
    // Loads the stored configuration first and changes one attribute, so that saving it keeps the
    // other settings.
    plugin.LoadPluginConfiguration(configuration);
    configuration.SetAttribute(YString("ServerAddress"), YString::CopyFromAnsi(server.Address().c_str()));
    plugin.SavePluginConfiguration(configuration);
    OnExchangePresetsNow(plugin, &owner); // two new
    // The first call raised the local index to 2, the larger of 0 and 1 plus 1. Both presets come
    // again with 1, which is below it, so nothing is added.
    OnExchangePresetsNow(plugin, &owner); // the same again
    OnExchangePresetsNow(plugin, &owner); // no usable reply
    // The configuration holds just the server's address; the path of the script is added by the
    // exchange.
    EXPECT_EQ(server.RequestLine(0), "POST /yonlinepresetexchange.php HTTP/1.0");
    EXPECT_EQ(server.FieldsOf(0).at("id"), "Tester");
    // One message for each of the four calls in their order, the first from the call without a
    // server.
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{
                  std::string("error: ") + kNoServer, "information: 2 presets have been added.",
                  "information: There are no new presets available. Note that presets are managed by our "
                  "administrators and this is done usually once a week.",
                  std::string("error: ") + kNoServer}));
}

} // namespace

// The preset window exchanges on opening when the interval has passed.
TEST_F(YPresetWindowTest, OpeningExchangesWhenDueAndShowsWhatTheExchangeBrought)
{
    YXmlItem root(RootName());
    AddPreset(root, "Mine");
    PackPresets(root);
    Save(root);
    YXmlItem document(YString("server"));
    AddPreset(document, "Fresh")->SetAttribute(YString("ExchangeIndex"), YString("1"));
    YMemoryStream packed;
    document.SavePacked(packed);
    YScriptedHTTPServer server({{YPresets::EncodeHexadecimal(packed).ToStdString()}, {"OK\r\n"}});
    manager.ExchangeLimits.RequestDeadlineMs = 300;
    manager.ExchangeAddress = YString::CopyFromAnsi(server.Address().c_str()) + YString("/yonlinepresetexchange.php");

    // The exchange runs while the window opens, so both requests have been answered when Open
    // returns and the rows already include what arrived.
    PresetWindowOfTest* window = Open();
    EXPECT_EQ(server.RequestCount(), 2u);
    // The received preset stands after the local one.
    EXPECT_EQ(Rows(window), (std::vector<std::string>{"Mine", "Fresh"}));
    // The window works on the document as read again after the exchange. With an older copy,
    // saving from the window would drop the stamp and Fresh.
    EXPECT_TRUE(window->document.HasAttribute(YString("LastOnlineExchange")));

    // The exchange just ran: the next window does not ask again.
    Open();
    EXPECT_EQ(server.RequestCount(), 2u);
}
